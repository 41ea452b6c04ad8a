/*
 * Puts a provider under the adapter whose answers come from the test. The constructor publishes
 * the object in current, plants factory in the loaded TestProvider library and then initialises
 * the adapter. When the adapter asks that library for a provider, factory answers with MIs that
 * point at the object's tables, and their slots lead through serveByScript to the test's serve.
 * The remaining functions build CIM arguments and turn results into text for comparison.
 */
#include "scripted_provider.h"

#include <map>
#include <stdexcept>

#include "ozmlib/module.h"

namespace kelvor::test {
namespace {

// Factories and slots are plain C functions without room for an object, so they find it here.
ScriptedProvider* current;

void* factory(const char* kind, const CMPIBroker* broker, const CMPIContext* context, const char* name,
              CMPIStatus* status) {
    // Static because the adapter holds on to the returned pointers after this call. They are
    // filled anew each time, as the tables belong to the current object.
    static CMPIInstanceMI instanceMI;
    static CMPIAssociationMI associationMI;
    static CMPIMethodMI methodMI;
    static CMPIIndicationMI indicationMI;
    void* handle = const_cast<CMPIBroker*>(broker);
    instanceMI = {handle, &current->instanceTable};
    associationMI = {handle, &current->associationTable};
    methodMI = {handle, &current->methodTable};
    indicationMI = {handle, &current->indicationTable};
    std::map<std::string, void*> byKind = {{"Instance", &instanceMI},
                                           {"Association", &associationMI},
                                           {"Method", &methodMI},
                                           {"Indication", &indicationMI}};

    // Set before onFactory runs, so that the hook can already use them.
    current->broker = broker;
    current->factoryContext = context;
    current->factoryName = name;
    // The hook gets the map's entry by reference, and the return below reads it again. A kind that
    // is not in the map, such as "named Instance", starts as null.
    if (current->onFactory) current->onFactory(kind, byKind[kind], status);
    return byKind[kind];
}

/// It stays valid, as libraries stay mapped.
template <typename T>
T* exported(const char* library, const char* name) {
    OwnedModule module;
    T* symbol = nullptr;
    ozmModuleLoadA(library, 0, out(module));
    // Thrown out of the constructor before ppa_initialize has run, so there is nothing to
    // terminate.
    if (!module || bindSymbol(module.get(), name, symbol) != OZMERROR_SUCCESS)
        throw std::runtime_error(std::string("cannot find ") + name);
    return symbol;
}

template <typename T>
std::string showWith(ReturnCode* (*asString)(const T*, CIMString**), const T* record) {
    CIMString* text = nullptr;
    if (record) asString(record, &text);
    return show(text);
}

}  // namespace

CMPIStatus serveByScript(const ProbeCall& call) {
    return current->serve(call);
}

ScriptedProvider::ScriptedProvider() {
    indicationTable.mustPoll = nullptr;  // The adapter does without it.
    // Has to precede any load, since factory and serveByScript use it unchecked.
    current = this;
    *exported<decltype(&factory)>("TestProvider", "testFactory") = factory;
    // By name, as the module behind RunningKelvor has a ppa_initialize too.
    exported<decltype(ppa_initialize)>("cmpihost", "ppa_initialize")(&table, &kelvor, nullptr);
}

ScriptedProvider::~ScriptedProvider() {
    serve = [](const ProbeCall&) { return kDone; };  // What the test's lambda captured is gone.
    ppa_terminate();
}

PPAProviderHandle ScriptedProvider::load(const char16_t* name, const char16_t* key) {
    return ppa_loadProvider(newCIMString(name), newCIMString(name), nullptr, newCIMString(key));
}

// A null className gives a path without a class.
CIMObjectPath* testPath(const char16_t* className, const char16_t* id) {
    CIMObjectPath* path = newClassObjectPathFromWide(className, u"root/test", nullptr);
    if (id)
        objectPathAddKey(
            path, newPropertyKey(newCIMString(u"Id"), nullptr, newCIMValue(kTypeString, newCIMString(id))));
    return path;
}

CIMList* nameList(std::initializer_list<const char16_t*> names) {
    CIMList* list = newCIMStringList();
    for (const char16_t* name : names) appendWideToCIMStringList(list, name);
    return list;
}

std::string show(const char* text) {
    return text ? text : "NULL";
}

std::string show(const CIMString* text) {
    return hasText(text) ? narrow(viewOf(text)) : "NULL";
}

std::string show(const CMPIString* text) {
    return show(text ? CMGetCharPtr(text) : nullptr);
}

std::string show(const CIMValue* value) {
    return showWith(getCIMValueAsString, value);
}

std::string show(const CIMObjectPath* path) {
    return showWith(getCIMObjectPathAsString, path);
}

std::string show(const CMPIObjectPath* path) {
    return show(path ? CMObjectPathToString(path, nullptr) : nullptr);
}

std::string show(const CIMInstance* instance) {
    if (!instance) return "NULL";
    // The check makes an absent list read "{}" instead of "{NULL}".
    return show(instance->objectPath) + " {" +
           (instance->properties ? showWith(getCIMPropertyListAsString, instance->properties) : "") + "}";
}

std::string show(const CMPIStatus& status) {
    return std::to_string(status.rc) + (status.msg ? " " + show(status.msg) : "");
}

std::string show(const ReturnCode* result) {
    return std::to_string(result->code) + (result->message ? " " + show(result->message) : "");
}

}  // namespace kelvor::test
