#include "scripted_provider.h"

#include <map>
#include <stdexcept>

#include "ozmlib/module.h"

namespace kelvor::test {
namespace {

ScriptedProvider* current;

// A slot sorts its arguments into a Request by their types.
void take(Request& request, const CMPIContext* context) {
    request.context = context;
}
void take(Request& request, const CMPIResult* result) {
    request.result = result;
}
void take(Request& request, const CMPIObjectPath* path) {
    request.path = path;
}
void take(Request& request, const char* text) {
    request.texts.push_back(text);
}
void take(Request& request, const char** properties) {
    request.properties = properties;
}
void take(Request& request, const CMPIInstance* instance) {
    request.instance = instance;
}
void take(Request& request, const CMPIArgs* in) {
    request.in = in;
}
void take(Request& request, CMPIArgs* out) {
    request.out = out;
}
void take(Request& request, const CMPISelectExp* filter) {
    request.filter = filter;
}
void take(Request& request, CMPIBoolean flag) {
    request.flag = flag;
}

template <typename... Arguments>
CMPIStatus forward(const char* slot, Arguments... arguments) {
    Request request{slot};
    (take(request, arguments), ...);
    return current->serve(request);
}

#define SLOT(name) [](auto*, auto... arguments) { return forward(name, arguments...); }

void* factory(const char* kind, const CMPIBroker* broker, const CMPIContext* context, const char* name,
              CMPIStatus* status) {
    static CMPIInstanceMI instanceMI;
    static CMPIAssociationMI associationMI;
    static CMPIMethodMI methodMI;
    static CMPIIndicationMI indicationMI;
    instanceMI.ft = &current->instanceTable;
    associationMI.ft = &current->associationTable;
    methodMI.ft = &current->methodTable;
    indicationMI.ft = &current->indicationTable;
    std::map<std::string, void*> byKind = {{"Instance", &instanceMI},
                                           {"Association", &associationMI},
                                           {"Method", &methodMI},
                                           {"Indication", &indicationMI}};

    current->broker = broker;
    current->factoryContext = context;
    current->factoryName = name;
    if (current->onFactory) current->onFactory(kind, byKind[kind], status);
    return byKind[kind];
}

/// It stays valid, as libraries stay mapped.
template <typename T>
T* exported(const char* library, const char* name) {
    OwnedModule module;
    T* symbol = nullptr;
    ozmModuleLoadA(library, 0, out(module));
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

ScriptedProvider::ScriptedProvider()
    : instanceTable{200,
                    1,
                    "test",
                    SLOT("cleanup Instance"),
                    SLOT("enumInstanceNames"),
                    SLOT("enumInstances"),
                    SLOT("getInstance"),
                    SLOT("createInstance"),
                    SLOT("modifyInstance"),
                    SLOT("deleteInstance"),
                    SLOT("execQuery")},
      associationTable{200,
                       1,
                       "test",
                       SLOT("cleanup Association"),
                       SLOT("associators"),
                       SLOT("associatorNames"),
                       SLOT("references"),
                       SLOT("referenceNames")},
      methodTable{200, 1, "test", SLOT("cleanup Method"), SLOT("invokeMethod")},
      indicationTable{200,
                      1,
                      "test",
                      SLOT("cleanup Indication"),
                      SLOT("authorizeFilter"),
                      nullptr,
                      SLOT("activateFilter"),
                      SLOT("deActivateFilter"),
                      SLOT("enableIndications"),
                      SLOT("disableIndications")} {
    current = this;
    *exported<decltype(&factory)>("TestProvider", "testFactory") = factory;
    // By name, as the module behind RunningKelvor has a ppa_initialize too.
    exported<decltype(ppa_initialize)>("cmpihost", "ppa_initialize")(&table, &kelvor, nullptr);
}

ScriptedProvider::~ScriptedProvider() {
    serve = [](const Request&) { return kDone; };  // What the test's lambda captured is gone.
    ppa_terminate();
}

PPAProviderHandle ScriptedProvider::load(const char16_t* name, const char16_t* key) {
    return ppa_loadProvider(newCIMString(name), newCIMString(name), nullptr, newCIMString(key));
}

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
