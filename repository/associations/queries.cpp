// The nine entry points about associations: one search, and three kinds of item.
#include "associations/search.h"
#include "cursor.h"
#include "kelvor/handle.h"
#include "schema/class_reads.h"
#include "store/directory.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// make(id, filter, T**) creates an item.
template <typename T, typename Make>
Status refsHelper(OZMREPHANDLE* handle, Statistic statistic, const Question& question,
                  const CIMList* propertyList, OZMENUMERATOR** enumerator, Make make) {
    *enumerator = nullptr;
    return serve(handle, statistic, [&] {
        IDs found;
        OZM_TRY(refsDoQuery(handle, question, found));
        OwnedList<CIMString> names;
        OZM_TRY(statusOf(copyNames(propertyList, names)));
        PropertyFilter filter(names.get());
        auto read = [make, names = std::move(names), filter = std::move(filter)](
                        const OZMDBID& id, T** item) { return make(id, filter, item); };
        return enumerate(handle, std::move(found), pointersTo<T>(std::move(read)), enumerator,
                         Rewind::Allowed);
    });
}

/// A filter that is not given differs from any that is.
std::u16string filterPart(const char16_t* filter) {
    return filter ? u"=" + std::u16string(viewOf(filter)) : u"-";
}

OZMERROR readClassPath(OZMREPHANDLE* handle, const OZMDBID& id, CIMObjectPath** path) {
    return classIDToCIMObjectPath(handle, &id, path);
}

struct ClassPathEntry {
    OZMDBID id;
    std::u16string name;
    std::u16string nameSpace;
};

/// Each item is a new path, which the caller owns, as the Cursor's would be.
struct ClassPathItems {
    static OZMERROR give(CIMObjectPath* path, void* buffer) {
        if (!path) return OZMERROR_OUT_OF_MEMORY;
        std::memcpy(buffer, &path, sizeof(path));
        return OZMERROR_SUCCESS;
    }
    static OZMERROR copy(const ClassPathEntry& entry, void* buffer, uint32_t) {
        return give(newClassObjectPathFromWide(entry.name.c_str(), entry.nameSpace.c_str(), nullptr), buffer);
    }
    static OZMERROR read(OZMREPHANDLE* handle, const OZMDBID& id, void* buffer, uint32_t) {
        CIMObjectPath* path = nullptr;
        OZM_TRY(readClassPath(handle, id, &path));
        return give(path, buffer);
    }
};

Status answerWithPaths(OZMREPHANDLE* handle, Statistic statistic, const Question& question,
                       OZMENUMERATOR** paths) {
    const auto pathOf = question.level == Level::Class ? classIDToCIMObjectPath : instanceIDToCCIMObjectPath;
    return refsHelper<CIMObjectPath>(
        handle, statistic, question, nullptr, paths,
        [handle, pathOf](const OZMDBID& id, const PropertyFilter&, CIMObjectPath** path) {
            return pathOf(handle, &id, path);
        });
}

Status answerWithClasses(OZMREPHANDLE* handle, Statistic statistic, const Question& question, uint32_t flags,
                         const CIMList* propertyList, OZMENUMERATOR** classes) {
    return refsHelper<CIMClass>(
        handle, statistic, question, propertyList, classes,
        [handle, flags](const OZMDBID& id, const PropertyFilter& filter, CIMClass** cimClass) {
            return readClass(handle, id, flags, filter, cimClass);
        });
}

/// Even an instance that is stored here comes from its provider.
OZMERROR fetchInstance(OZMREPHANDLE* handle, const OZMDBID& id, const PropertyFilter& filter,
                       CIMInstance** instance) {
    OwnedPath path;
    OZM_TRY(instanceIDToCCIMObjectPath(handle, &id, out(path)));
    const KelvorHandle* objectManager = handle->store->objectManager;
    if (!objectManager || !objectManager->ozm_GetInstance) return OZMERROR_FAILURE;
    auto* names = const_cast<CIMList*>(filter.names());
    const OwnedReturnCode result(objectManager->ozm_GetInstance(path.get(), 0, 0, 0, names, instance));
    return succeeded(result.get()) ? OZMERROR_SUCCESS : OZMERROR_FAILURE;
}

Status answerWithInstances(OZMREPHANDLE* handle, Statistic statistic, const Question& question,
                           const CIMList* propertyList, OZMENUMERATOR** instances) {
    return refsHelper<CIMInstance>(handle, statistic, question, propertyList, instances,
                                   std::bind_front(fetchInstance, handle));
}

}  // namespace

uint32_t ozmrepGetAssociatorInstances(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* assocClass,
                                      const char16_t* resultClass, const char16_t* role,
                                      const char16_t* resultRole, CIMList* propertyList,
                                      OZMENUMERATOR** instances) {
    const Question question = {Level::Instance, Wanted::Associators, path, assocClass, resultClass, role,
                               resultRole};
    return answerWithInstances(handle, Statistic::AssociatorInstances, question, propertyList, instances);
}

uint32_t ozmrepGetAssociatorClasses(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* assocClass,
                                    const char16_t* resultClass, const char16_t* role,
                                    const char16_t* resultRole, uint32_t includeQualifiers,
                                    uint32_t includeClassOrigin, CIMList* propertyList,
                                    OZMENUMERATOR** classes) {
    const Question question = {Level::Class, Wanted::Associators, path, assocClass, resultClass,
                               role,         resultRole};
    return answerWithClasses(handle, Statistic::AssociatorClasses, question,
                             classReadFlags(false, includeQualifiers, includeClassOrigin), propertyList,
                             classes);
}

uint32_t ozmrepGetAssociatorInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                          const char16_t* assocClass, const char16_t* resultClass,
                                          const char16_t* role, const char16_t* resultRole,
                                          OZMENUMERATOR** paths) {
    const Question question = {Level::Instance, Wanted::Associators, path, assocClass, resultClass, role,
                               resultRole};
    return answerWithPaths(handle, Statistic::AssociatorInstanceNames, question, paths);
}

uint32_t ozmrepGetAssociatorClassNames(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* assocClass,
                                       const char16_t* resultClass, const char16_t* role,
                                       const char16_t* resultRole, OZMENUMERATOR** paths) {
    const Question question = {Level::Class, Wanted::Associators, path, assocClass, resultClass,
                               role,         resultRole};
    return answerWithPaths(handle, Statistic::AssociatorClassNames, question, paths);
}

uint32_t ozmrepGetReferenceClasses(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* resultClass,
                                   const char16_t* role, uint32_t includeQualifiers,
                                   uint32_t includeClassOrigin, CIMList* propertyList,
                                   OZMENUMERATOR** classes) {
    const Question question = {Level::Class, Wanted::References, path, resultClass, nullptr, role};
    return answerWithClasses(handle, Statistic::ReferenceClasses, question,
                             classReadFlags(false, includeQualifiers, includeClassOrigin), propertyList,
                             classes);
}

uint32_t ozmrepGetReferenceInstances(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* resultClass,
                                     const char16_t* role, CIMList* propertyList, OZMENUMERATOR** instances) {
    const Question question = {Level::Instance, Wanted::References, path, resultClass, nullptr, role};
    return answerWithInstances(handle, Statistic::ReferenceInstances, question, propertyList, instances);
}

uint32_t ozmrepGetReferenceClassNames(OZMREPHANDLE* handle, CIMObjectPath* path, const char16_t* resultClass,
                                      const char16_t* role, OZMENUMERATOR** paths) {
    const Question question = {Level::Class, Wanted::References, path, resultClass, nullptr, role};
    return answerWithPaths(handle, Statistic::ReferenceClassNames, question, paths);
}

uint32_t ozmrepGetReferenceInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* path,
                                         const char16_t* resultClass, const char16_t* role,
                                         OZMENUMERATOR** paths) {
    const Question question = {Level::Instance, Wanted::References, path, resultClass, nullptr, role};
    return answerWithPaths(handle, Statistic::ReferenceInstanceNames, question, paths);
}

uint32_t ozmrepGetAssociationClassNames(OZMREPHANDLE* handle, CIMObjectPath* classPath,
                                        const char16_t* assocClass, const char16_t* role,
                                        const char16_t* resultClass, OZMENUMERATOR** paths) {
    const Question question = {Level::Class, Wanted::AssociationClasses, classPath, assocClass, resultClass,
                               role};
    *paths = nullptr;
    if (!classPath) return answerWithPaths(handle, Statistic::AssociatorClassProviders, question, paths);
    // Every request to the providers of associations asks this, so it is answered from the shared memo.
    const char16_t pathType[] = {static_cast<char16_t>(getObjectPathType(classPath))};
    const std::u16string filters[] = {filterPart(assocClass), filterPart(role), filterPart(resultClass)};
    const SharedMemo::Key key = {u"association classes",
                                 viewOf(getObjectPathNameSpace(classPath)),
                                 viewOf(getObjectPathName(classPath)),
                                 {pathType, 1},
                                 filters[0],
                                 filters[1],
                                 filters[2]};
    SharedMemo& memo = handle->store->classMemo;
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        auto known = memo.list<ClassPathEntry>(key);
        return known ? std::optional(enumerateShared<ClassPathItems, Rewind::Allowed>(handle, known, paths))
                     : std::nullopt;
    };
    return runShared(handle, Statistic::AssociatorClassProviders, CIM_ERR_FAILED, answerShared, [&] {
        IDs found;
        OZM_TRY(refsDoQuery(handle, question, found));
        if (!mayShare(handle)) {
            return enumerate(handle, std::move(found),
                             pointersTo<CIMObjectPath>(std::bind_front(readClassPath, handle)), paths,
                             Rewind::Allowed);
        }
        std::vector<ClassPathEntry> entries;
        for (const OZMDBID& id : found) {
            const KnownClass* known = nullptr;
            OZM_TRY(statusOf(knownClass(handle, id, known)));
            entries.push_back({id, known->name, known->namespaceName});
        }
        return enumerateShared<ClassPathItems, Rewind::Allowed>(
            handle, memo.rememberList(key, std::move(entries)), paths);
    });
}
