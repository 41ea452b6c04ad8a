#include "probe_provider.h"

#include <deque>
#include <string_view>

using kelvor::test::ProbeCall;

kelvor::test::ProbeScript probeScript;

namespace {

void take(ProbeCall& call, const CMPIContext* context) {
    call.context = context;
}
void take(ProbeCall& call, const CMPIResult* result) {
    call.result = result;
}
void take(ProbeCall& call, const CMPIObjectPath* path) {
    call.path = path;
}
void take(ProbeCall& call, const CMPIInstance* instance) {
    call.instance = instance;
}
void take(ProbeCall& call, const CMPISelectExp* filter) {
    call.filter = filter;
}
void take(ProbeCall& call, const CMPIArgs* in) {
    call.in = in;
}
void take(ProbeCall& call, CMPIArgs* out) {
    call.out = out;
}
void take(ProbeCall& call, const char* text) {
    call.arguments += std::string(" ") + (text ? text : "NULL");
}
void take(ProbeCall& call, CMPIBoolean flag) {
    take(call, flag ? "true" : "false");
}
void take(ProbeCall& call, const char** names) {
    if (!names) return take(call, "all");
    for (; *names; ++names) take(call, *names);
}

CMPIStatus runScript(std::string entry, const void* broker, auto... arguments) {
    ProbeCall call{.entry = std::move(entry), .broker = static_cast<const CMPIBroker*>(broker)};
    (take(call, arguments), ...);
    return probeScript ? probeScript(call) : CMPIStatus{};
}

#define ENTRY(name) \
    .name = [](auto* mi, auto... arguments) { return runScript(#name, mi->hdl, arguments...); }

const CMPIInstanceMIFT kInstanceTable{
    .ftVersion = 200,
    ENTRY(cleanup),
    ENTRY(enumInstanceNames),
    ENTRY(enumInstances),
    ENTRY(getInstance),
    ENTRY(createInstance),
    ENTRY(modifyInstance),
    ENTRY(deleteInstance),
    ENTRY(execQuery),
};
const CMPIAssociationMIFT kAssociationTable{
    .ftVersion = 200,
    ENTRY(cleanup),
    ENTRY(associators),
    ENTRY(associatorNames),
    ENTRY(references),
    ENTRY(referenceNames),
};
const CMPIIndicationMIFT kIndicationTable{
    .ftVersion = 200,
    ENTRY(cleanup),
    ENTRY(authorizeFilter),
    ENTRY(mustPoll),
    ENTRY(activateFilter),
    ENTRY(deActivateFilter),
    ENTRY(enableIndications),
    ENTRY(disableIndications),
};
const CMPIMethodMIFT kMethodTable{.ftVersion = 100, ENTRY(cleanup), ENTRY(invokeMethod)};
const CMPIMethodMIFT kOldMethodTable{.ftVersion = 90, ENTRY(cleanup), ENTRY(invokeMethod)};
const CMPIMethodMIFT kIncompleteMethodTable{.ftVersion = 200, ENTRY(cleanup)};

template <typename MI>
MI* create(const char* factory, decltype(MI::ft) table, const CMPIBroker* broker, const CMPIContext* context,
           CMPIStatus* status) {
    static std::deque<MI> made;
    *status = runScript(factory, broker, context);
    return table ? &made.emplace_back(MI{const_cast<CMPIBroker*>(broker), table}) : nullptr;
}

const CMPIMethodMIFT* methodTableOf(std::string_view name) {
    if (name == "Old") return &kOldMethodTable;
    if (name == "Incomplete") return &kIncompleteMethodTable;
    return name == "Void" ? nullptr : &kMethodTable;
}

}  // namespace

CMPI_EXTERN_C CMPIInstanceMI* _Generic_Create_InstanceMI(const CMPIBroker* broker, const CMPIContext* context,
                                                         const char*, CMPIStatus* status) {
    return create<CMPIInstanceMI>("genericInstance", &kInstanceTable, broker, context, status);
}

CMPI_EXTERN_C CMPIMethodMI* _Generic_Create_MethodMI(const CMPIBroker* broker, const CMPIContext* context,
                                                     const char* name, CMPIStatus* status) {
    return create<CMPIMethodMI>("genericMethod", methodTableOf(name), broker, context, status);
}

#define NAMED_FACTORY(Kind)                                                                                 \
    CMPI_EXTERN_C CMPI##Kind##MI* Probe_Create_##Kind##MI(const CMPIBroker* broker,                         \
                                                          const CMPIContext* context, CMPIStatus* status) { \
        return create<CMPI##Kind##MI>("named" #Kind, &k##Kind##Table, broker, context, status);             \
    }

NAMED_FACTORY(Instance)
NAMED_FACTORY(Association)
NAMED_FACTORY(Indication)
