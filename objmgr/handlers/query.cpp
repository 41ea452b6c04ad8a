// ExecQuery. The query service names the FROM class and the selected properties; each provider filters
// its own instances.

#include "platform/query.h"

#include "handlers/instance_shapes.h"
#include "handlers/operations_table.h"
#include "handlers/providers.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kExecQuery = {u"ExecQuery", Counter::ExecuteQuery};

void logOtherKindOfProvider(const char16_t* nameSpace, const char16_t* className) {
    CIM_LOG(kLogWarning, uR"(Provider \\%ls\%ls not an instance provider)", nameSpace, className);
}

void logFailure(const char16_t* nameSpace, const char16_t* className) {
    CIM_LOG(kLogError, uR"(ExecQuery \\%ls\%ls) failed)", nameSpace, className);
}

constexpr FamilyWalk kWalk = {
    .name = "ozm_ExecQuery",
    .whenHalted = u"Halting query - KELVOR shutting down",
    .whenPathNotCopied = u"Insufficient memory",
    .logOtherKindOfProvider = logOtherKindOfProvider,
    .logFailure = logFailure,
};

/// The path stays the expression's.
ReturnCode* findFromClass(CIMSelectExp* expression, CIMObjectPath** classPath) {
    const CIMList* classes = getAffectedClassList(expression);
    if (!classes) return failure(CIM_ERR_FAILED, u"Query affectes no classes");
    const uint32_t count = getLength(classes);
    if (count == 0) return failure(CIM_ERR_FAILED, u"No classes are affected by this query");
    if (count > 1)
        return failure(CIM_ERR_NOT_SUPPORTED, u"Queries which target more than one FROM class not supported");
    *classPath = getCIMObjectPathAt(classes, 0);
    return success();
}

ReturnCode* execQuery(CIMObjectPath* path, CIMString* query, CIMString* language, CIMList** instances) {
    CIM_TRY(ensureHost(path));
    const CIMString* nameSpace = getObjectPathNameSpace(path);
    if (!hasText(nameSpace)) return failure(CIM_ERR_INVALID_PARAMETER, u"Object path namespace is NULL");

    const Owned<CIMSelectExp, freeCIMSelectExp> expression(
        newCIMSelectExp(language, query, kDefaultSelectExpOptions));
    if (!expression) return outOfMemory();
    CIM_TRY(parseCIMSelectExp(expression.get(), nameSpace));
    const ScopeGuard close([&] { isSuccessfulLogFree(kLogError, closeCIMSelectExp(expression.get())); });

    CIMObjectPath* fromClass = nullptr;
    CIM_TRY(findFromClass(expression.get(), &fromClass));
    const auto ask = [&](const Provider& provider, CIMObjectPath* classPath, CIMList** found) {
        return provider.call(&CMPIProviderIF::execQuery, classPath, query, language, nullptr, found);
    };
    // Each instance comes back with the properties that the select list names, and its path.
    CIMList* selected = getSelectedPropertyList(expression.get());
    return collect<CIMInstance>(instances, u"Insufficient memory", [&](CIMList* list) {
        CIM_TRY(askInstanceProviders(kWalk, fromClass, path, ask, list));
        keepOnly(selected, list);
        return success();
    });
}

}  // namespace

ReturnCode* ozm_ExecQuery(CIMObjectPath* path, CIMString* query, CIMString* language, CIMList** instances) {
    return serveLogged(kExecQuery, [&] {
        logPath(u"Objectpath:", path);
        CIM_LOG(kLogDebug, u"Query: %ls", formatStringParam(query));
        CIM_LOG(kLogDebug, u"Query Lang: %ls", formatStringParam(language));
        return execQuery(path, query, language, instances);
    });
}

}  // namespace kelvor::objmgr
