#include "handlers/statistics.h"

#include <iterator>

namespace kelvor::objmgr {
namespace {

constexpr const char16_t* kCounterNames[] = {
    u"KELVOR Unused",
    u"KELVOR Create Namespace",
    u"KELVOR Delete Namespace",
    u"KELVOR Enumerate Namespaces",
    u"KELVOR Set Qualifier",
    u"KELVOR Get Qualifier",
    u"KELVOR Delete Qualifier",
    u"KELVOR Enumerate Qualifiers",
    u"KELVOR Create Class",
    u"KELVOR Get Class",
    u"KELVOR Set Class",
    u"KELVOR Delete Class",
    u"KELVOR Enumerate Classes",
    u"KELVOR Enumerate Class Names",
    u"KELVOR Create Instance",
    u"KELVOR Get Instance",
    u"KELVOR Set Instance",
    u"KELVOR Delete Instance",
    u"KELVOR Enumerate Instances",
    u"KELVOR Enumerate Instance Names",
    u"KELVOR Associators",
    u"KELVOR Associator Names",
    u"KELVOR Associator Instance Names",
    u"KELVOR Associator Instances",
    u"KELVOR References",
    u"KELVOR Reference Names",
    u"KELVOR Reference Instance Names",
    u"KELVOR Reference Instances",
    u"KELVOR Invoke Method",
    u"KELVOR Execute Query",
    u"KELVOR Insert Properties",
    u"KELVOR Insert Methods",
    u"KELVOR Insert Qualifiers",
    u"KELVOR Get Properties",
    u"KELVOR Get Methods",
    u"KELVOR Get Qualifiers",
};
static_assert(std::size(kCounterNames) == 36);

}  // namespace

OZMSTATS* statistics = nullptr;

void startStatistics() {
    ozmStatsInitialize(std::size(kCounterNames), kCounterNames, &statistics);
}

void stopStatistics() {
    ozmStatsDump(statistics, OZMSTATS_ALL_BUCKETS);
    ozmStatsDeinitialize(statistics);
}

}  // namespace kelvor::objmgr
