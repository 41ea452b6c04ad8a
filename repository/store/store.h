// The open repository, and the handles that lead to it.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <set>
#include <utility>

#include "ozmlib/component_log.h"
#include "ozmlib/statistics.h"
#include "ozmrepository.h"
#include "store/fair_lock.h"
#include "store/keys.h"
#include "store/memo.h"
#include "store/plain_lock.h"
#include "store/table.h"

namespace kelvor::repo {

struct EventManager;

#ifdef KELVOR_PLAIN_REPOSITORY_LOCK
using RepositoryLock = PlainLock;
#else
using RepositoryLock = FairLock;
#endif

/// The database file is copied to its backup after so many releases of the lock.
inline constexpr int32_t kReleasesBetweenBackups = 5000;

/// Lies in uncollectable memory. All of it is under the lock, but for the shared memo and the backup
/// countdown.
struct Store {
    OZMDBHandle* database = nullptr;
    KelvorHandle* objectManager = nullptr;
    EventManager* eventManager = nullptr;
    OZMSTATS* statistics = nullptr;
    OZMLOGCOMPONENT* log = nullptr;

    RepositoryLock lock;
    /// Answers from the shared memo count as releases too.
    std::atomic<int32_t> backupCountdown = kReleasesBetweenBackups;
    std::atomic<bool> backupDue = false;

    Journal journal;
    Memo memo;
    SharedMemo classMemo;
    /// The pairs (association, object) of the References table, which is sorted by object alone. Read
    /// when the first association is deleted.
    std::optional<std::set<std::pair<uint64_t, uint64_t>>> associationEnds;

    Table<OZMREPELEMENT, repElementsCompareFunc> elements{journal, u"Elements", 6, OZMDB_TABLE_IDENTIFIED,
                                                          &classMemo};
    Table<OZMREPQUALIFIERTYPEREC, repQualifierTypeCompareFunc> qualifierTypes{
        journal, u"QualifierTypes", 7, OZMDB_TABLE_IDENTIFIED, &classMemo};
    Table<OZMREPHIERARCHYROW, repHierarchyCompareFunc> hierarchy{journal, u"Hierarchy", 4, 0, &classMemo};
    Table<OZMREPPARAMETERROW, repParametersCompareFunc> parameters{journal, u"Parameters", 3, 0, &classMemo};
    Table<OZMREPPROPERTYROW, repPropertiesCompareFunc> properties{journal, u"Properties", 2, 0, &classMemo};
    Table<OZMREPQUALIFIERROW, repQualifiersCompareFunc> qualifiers{journal, u"Qualifiers", 4, 0, &classMemo};
    Table<OZMREPINSTANCEPROPROW, repInstancePropsCompareFunc> instanceProps{journal, u"InstanceProps", 4};
    Table<OZMREPREFERENCEROW, repReferencesCompareFunc> references{journal, u"References", 5};
    Table<OZMREPPROVIDERROW, repProvidersCompareFunc> providers{journal, u"Providers", 4, 0, &classMemo};

    /// In the order in which they are created.
    std::array<AnyTable*, 9> tables() {
        return {&elements,   &qualifierTypes, &hierarchy,  &parameters, &properties,
                &qualifiers, &instanceProps,  &references, &providers};
    }
};

}  // namespace kelvor::repo

struct OZMREPHANDLE {
    kelvor::repo::Store* store;  ///< A child shares that of its parent.
    OZMREPHANDLE* parent;
    uint32_t childCount;
    uint32_t flags;
};
