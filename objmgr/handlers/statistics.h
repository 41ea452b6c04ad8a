#pragma once

#include "ozmlib/statistics.h"

namespace kelvor::objmgr {

/// The buckets that are counted, by their place among the registered names.
enum class Counter : uint32_t {
    CreateNamespace = 1,
    DeleteNamespace,
    EnumerateNamespaces,
    SetQualifier,
    GetQualifier,
    DeleteQualifier,
    EnumerateQualifiers,
    CreateClass,
    GetClass,
    SetClass,
    DeleteClass,
    EnumerateClasses,
    EnumerateClassNames,
    CreateInstance,
    GetInstance,
    SetInstance,
    DeleteInstance,
    EnumerateInstances,
    EnumerateInstanceNames,
    Associators,
    AssociatorNames,
    References = 24,
    ReferenceNames,
    InvokeMethod = 28,
    ExecuteQuery,
};

extern OZMSTATS* statistics;

void startStatistics();
void stopStatistics();

}  // namespace kelvor::objmgr
