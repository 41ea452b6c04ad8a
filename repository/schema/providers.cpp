#include "schema/providers.h"

#include "entry.h"
#include "ozmrepository/conversions.h"
#include "store/elements.h"
#include "values/making.h"

namespace kelvor::repo {
namespace {

constexpr std::u16string_view kProvider = u"PROVIDER";
constexpr size_t kMaxQualifierLength = 63;

OZMERROR ozmrepintInsertProvider(OZMREPHANDLE* handle, const OZMDBID& classID, const char16_t* name) {
    Held<OZMREPPROVIDERROW> row;
    row.classID = classID;
    OZM_TRY(setText(row.name, name));
    return handle->store->providers.insert(row);
}

OZMERROR classInsertProvider(OZMREPHANDLE* handle, const OZMDBID& classID, const char16_t* name) {
    if (!name || viewOf(name).size() > kMaxQualifierLength) return OZMERROR_INVALID_PARAMETER;
    return ozmrepintInsertProvider(handle, classID, name);
}

/// That a class has no provider is an answer worth remembering too.
OZMERROR ozmrepintGetProvider(OZMREPHANDLE* handle, const OZMDBID& classID,
                              std::optional<std::u16string>& name) {
    Held<OZMREPPROVIDERROW> row;
    const OZMERROR found = handle->store->providers.find(OZMREPPROVIDERROW{classID}, row);
    return found == OZMERROR_SUCCESS ? getWideText(row.name.string, name.emplace()) : ignoringNotFound(found);
}

}  // namespace

OZMERROR classRegisterProvider(OZMREPHANDLE* handle, const OZMDBID& classID, const CIMClass& cimClass) {
    const CIMQualifier* qualifier = findByName<CIMQualifier>(cimClass.qualifiers, kProvider);
    if (!qualifier) return OZMERROR_SUCCESS;
    const char16_t* name = nullptr;
    OZM_TRY(pszFromVariant(qualifier->value, &name));
    return classInsertProvider(handle, classID, name);
}

OZMERROR repPropertiesInsertProvider(OZMREPHANDLE* handle, const OZMDBID& classID,
                                     const CIMProperty& property) {
    const char16_t* name = nullptr;
    if (equalsIgnoringCase(nameOf(&property), kProvider)) pszFromVariant(property.value, &name);
    return name ? ignoringDuplicate(ozmrepintInsertProvider(handle, classID, name)) : OZMERROR_SUCCESS;
}

OZMERROR ozmrepintDeleteProvider(OZMREPHANDLE* handle, const OZMDBID& classID) {
    return handle->store->providers.removeAll({classID});
}

}  // namespace kelvor::repo

using namespace kelvor;
using namespace kelvor::repo;

OZMERROR ozmrepGetClassProvider(OZMREPHANDLE* handle, CIMObjectPath* classPath, CIMString** provider) {
    const auto answer = [provider](const std::optional<std::u16string>& name) -> OZMERROR {
        return name ? deliver(newString(*name), provider) : OZMERROR_NOT_FOUND;
    };
    const std::u16string_view nameSpace = viewOf(getObjectPathNameSpace(classPath));
    const std::u16string_view className = viewOf(getObjectPathName(classPath));
    SharedMemo& shared = handle->store->classMemo;
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        const auto known = classPath ? shared.provider({nameSpace, className}) : std::nullopt;
        return known ? std::optional<uint32_t>(answer(*known)) : std::nullopt;
    };
    return runShared(handle, Statistic::GetClassProvider, OZMERROR_OUT_OF_MEMORY, answerShared, [&] {
        OZMDBID classID{};
        OZM_TRY(classIDFromCIMObjectPath(handle, nullptr, classPath, &classID));
        const std::optional<std::u16string>* name = nullptr;
        OZM_TRY(recall(handle->store->memo.providers, numberOf(classID), name,
                       std::bind_front(ozmrepintGetProvider, handle, classID)));
        if (mayShare(handle)) shared.rememberProvider({nameSpace, className}, *name);
        return answer(*name);
    });
}
