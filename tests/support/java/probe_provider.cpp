/*
 * Exports the factories by which a CMPI host creates providers. Each goes through create, which
 * makes the interface object, lets the script decide the status, and returns the object or null.
 * The function tables come from ProbeTables with runScript as their parameter, so that later calls
 * reach the same script, and an empty probeScript answers with a zeroed status.
 */
#include "probe_provider.h"

#include <deque>
#include <string_view>

using kelvor::test::ProbeCall;

kelvor::test::ProbeScript probeScript;

namespace {

CMPIStatus runScript(const ProbeCall& call) {
    return probeScript ? probeScript(call) : CMPIStatus{};
}

constexpr kelvor::test::ProbeTables<runScript> kTables;
constexpr CMPIMethodMIFT kOldMethodTable{.ftVersion = 90,
                                         .cleanup = kTables.methodTable.cleanup,
                                         .invokeMethod = kTables.methodTable.invokeMethod};
constexpr CMPIMethodMIFT kIncompleteMethodTable{.ftVersion = 200, .cleanup = kTables.methodTable.cleanup};

template <typename MI>
MI* create(const char* factory, decltype(MI::ft) table, const CMPIBroker* broker, const CMPIContext* context,
           CMPIStatus* status) {
    // A deque, because adding to it leaves earlier elements in place, so the pointers that the
    // host holds stay valid. Each interface type has its own.
    static std::deque<MI> made;
    MI* mi = &made.emplace_back(MI{const_cast<CMPIBroker*>(broker), table});
    *status = runScript(ProbeCall::of(factory, mi, context));
    // Without a table, as for "Void", the script has still seen the factory call before null goes
    // back.
    return table ? mi : nullptr;
}

const CMPIMethodMIFT* methodTableOf(std::string_view name) {
    if (name == "Old") return &kOldMethodTable;
    if (name == "Incomplete") return &kIncompleteMethodTable;
    return name == "Void" ? nullptr : &kTables.methodTable;
}

}  // namespace

CMPI_EXTERN_C CMPIInstanceMI* _Generic_Create_InstanceMI(const CMPIBroker* broker, const CMPIContext* context,
                                                         const char*, CMPIStatus* status) {
    return create<CMPIInstanceMI>("genericInstance", &kTables.instanceTable, broker, context, status);
}

CMPI_EXTERN_C CMPIMethodMI* _Generic_Create_MethodMI(const CMPIBroker* broker, const CMPIContext* context,
                                                     const char* name, CMPIStatus* status) {
    return create<CMPIMethodMI>("genericMethod", methodTableOf(name), broker, context, status);
}

// For Instance this defines Probe_Create_InstanceMI, which reports itself to the script as
// "namedInstance", so a test can tell it from "genericInstance".
#define NAMED_FACTORY(Kind, table)                                                                          \
    CMPI_EXTERN_C CMPI##Kind##MI* Probe_Create_##Kind##MI(const CMPIBroker* broker,                         \
                                                          const CMPIContext* context, CMPIStatus* status) { \
        return create<CMPI##Kind##MI>("named" #Kind, &kTables.table, broker, context, status);              \
    }

NAMED_FACTORY(Instance, instanceTable)
NAMED_FACTORY(Association, associationTable)
NAMED_FACTORY(Indication, indicationTable)
