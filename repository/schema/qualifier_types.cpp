#include "schema/qualifier_types.h"

#include "cursor.h"
#include "schema/qualifiers.h"
#include "store/elements.h"
#include "values/making.h"
#include "values/unstorable.h"
#include "values/variants.h"

namespace kelvor::repo {
namespace {

OZMERROR ozmrepintGetQualifierTypeByID(OZMREPHANDLE* handle, const OZMDBID& id, QualifierTypeRow& row) {
    return handle->store->qualifierTypes.find(id, row);
}

OZMERROR ozmrepintEnumQualifierTypes(OZMREPHANDLE* handle, const OZMDBID& namespaceID, IDs& ids) {
    return handle->store->qualifierTypes.forEach<repQualifierTypeNamespaceCompareFunc>(
        {.namespaceID = namespaceID}, [&](const OZMREPQUALIFIERTYPEREC& row) {
            ids.push_back(row.id);
            return OZMERROR_SUCCESS;
        });
}

/// Stored qualifiers take their name and flavors from the declaration, so it must then stay as it is.
Status prepareToChange(OZMREPHANDLE* handle, const QualifierTypeRow& row) {
    bool used = false;
    OZM_TRY(statusOf(ozmrepintIsQualifierTypeUsed(handle, row.id, used)));
    if (used) return CIM_ERR_FAILED;
    handle->store->memo.qualifierTypes.clear();
    return CIM_ERR_SUCCESS;
}

Status ozmrepCreateQualifierType(OZMREPHANDLE* handle, const OZMDBID& namespaceID,
                                 const CIMQualifierType* declaration) {
    const CountedScope counted(handle->store->statistics, Statistic::CreateQualifier);
    QualifierTypeRow row;
    row.namespaceID = namespaceID;
    OZM_TRY(statusOf(qtypeFromCCIM(handle, declaration, &row)));
    return statusOfInsert(handle->store->qualifierTypes.insert(row));
}

bool haveEqualValues(const CIMValue* a, const CIMValue* b) {
    const bool aNull = !a || a->isNull;
    const bool bNull = !b || b->isNull;
    if (aNull || bNull) return aNull == bNull && getCIMValueType(a) == getCIMValueType(b);
    return isCIMValueEqual(a, b) != 0;
}

/// Whether the declaration would read back as the stored one does, its name spelt as it is. Both are
/// compared as they read back, as the stored form may not keep all that a value tells.
OZMERROR isUnchanged(OZMREPHANDLE* handle, const QualifierTypeRow& stored,
                     const CIMQualifierType& declaration, bool& unchanged) {
    QualifierTypeRow given;
    OZM_TRY(qtypeFromCCIM(handle, &declaration, &given));
    OwnedQualifierType current;
    OwnedQualifierType asGiven;
    OZM_TRY(qtypeToCCIM(handle, &stored, out(current)));
    OZM_TRY(qtypeToCCIM(handle, &given, out(asGiven)));
    unchanged = viewOf(current->name) == viewOf(asGiven->name) && current->flavors == asGiven->flavors &&
                current->scope == asGiven->scope &&
                getCIMValueType(current->value) == getCIMValueType(asGiven->value) &&
                haveEqualValues(current->value, asGiven->value);
    return OZMERROR_SUCCESS;
}

/// A declaration given again as it stands changes nothing, so it is accepted while classes use it.
Status ozmrepModifyQualifierType(OZMREPHANDLE* handle, const QualifierTypeRow& stored,
                                 const CIMQualifierType* declaration) {
    const CountedScope counted(handle->store->statistics, Statistic::ModifyQualifier);
    bool unchanged = false;
    OZM_TRY(statusOf(isUnchanged(handle, stored, *declaration, unchanged)));
    if (unchanged) return CIM_ERR_SUCCESS;
    OZM_TRY(prepareToChange(handle, stored));
    QualifierTypeRow row;
    row.id = stored.id;
    row.namespaceID = stored.namespaceID;
    OZM_TRY(statusOf(qtypeFromCCIM(handle, declaration, &row)));
    return statusOf(handle->store->qualifierTypes.replace(stored, row));
}

Status findDeclaration(OZMREPHANDLE* handle, const CIMObjectPath* path, const char16_t* name,
                       QualifierTypeRow& row) {
    OZMDBID namespaceID{};
    OZM_TRY(findNamespace(handle, path, namespaceID));
    return statusOf(ozmrepintGetQualifierType(handle, namespaceID, name, row), CIM_ERR_NOT_FOUND);
}

}  // namespace

OZMERROR ozmrepintGetQualifierType(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const char16_t* name,
                                   QualifierTypeRow& row) {
    QualifierTypeRow key;
    key.namespaceID = namespaceID;
    OZM_TRY(setText(key.name, name));
    return handle->store->qualifierTypes.find(key, row);
}

OZMERROR describeQualifierType(const OZMREPQUALIFIERTYPEREC& row, KnownQualifierType& description) {
    description.type = row.type;
    description.flavors = row.flavors;
    return getWideText(row.name.string, description.name);
}

OZMERROR knownQualifierType(OZMREPHANDLE* handle, const OZMDBID& id, const KnownQualifierType*& known) {
    return recall(handle->store->memo.qualifierTypes, numberOf(id), known, [&](KnownQualifierType& loaded) {
        QualifierTypeRow row;
        OZM_TRY(ozmrepintGetQualifierTypeByID(handle, id, row));
        return describeQualifierType(row, loaded);
    });
}

}  // namespace kelvor::repo

using namespace kelvor;
using namespace kelvor::repo;

OZMERROR qtypeToCCIM(OZMREPHANDLE* handle, const OZMREPQUALIFIERTYPEREC* record,
                     CIMQualifierType** declaration) {
    OwnedString name;
    OwnedValue value;
    OZM_TRY(varstringToCCIM(&record->name.string, out(name)));
    OZM_TRY(variantToCCIM(handle, &record->value.variant, out(value)));
    CIMQualifierType* made =
        newQualifierType(name.get(), record->flavors, value.get(), record->type, 0, record->scope);
    return made ? deliver(made, declaration, name, value) : OZMERROR_FAILURE;
}

OZMERROR qtypeFromCCIM(OZMREPHANDLE*, const CIMQualifierType* declaration, OZMREPQUALIFIERTYPEREC* record) {
    OZM_TRY(carriedBy(setValue(record->value, declaration->value), u"qualifier type", declaration->name));
    record->type = declaration->value->type;
    record->flavors = declaration->flavors;
    record->scope = declaration->scope;
    return hasText(declaration->name) ? setText(record->name, declaration->name->buffer) : OZMERROR_FAILURE;
}

uint32_t ozmrepSetQualifierType(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                CIMQualifierType* qualifierType) {
    return serve(handle, Statistic::Unused, [&] {
        if (!qualifierType || nameOf(qualifierType).empty()) return CIM_ERR_INVALID_PARAMETER;
        OZMDBID namespaceID{};
        OZM_TRY(findNamespace(handle, namespacePath, namespaceID));
        QualifierTypeRow stored;
        const OZMERROR found =
            ozmrepintGetQualifierType(handle, namespaceID, qualifierType->name->buffer, stored);
        if (found == OZMERROR_NOT_FOUND) return ozmrepCreateQualifierType(handle, namespaceID, qualifierType);
        OZM_TRY(statusOf(found));
        return ozmrepModifyQualifierType(handle, stored, qualifierType);
    });
}

uint32_t ozmrepDeleteQualifierType(OZMREPHANDLE* handle, CIMObjectPath* path) {
    return serve(handle, Statistic::DeleteQualifier, [&] {
        const CIMString* name = getObjectPathName(path);
        if (!name) return CIM_ERR_FAILED;
        QualifierTypeRow row;
        OZM_TRY(findDeclaration(handle, path, name->buffer, row));
        OZM_TRY(prepareToChange(handle, row));
        return statusOf(handle->store->qualifierTypes.remove(row.id), CIM_ERR_NOT_FOUND);
    });
}

uint32_t ozmrepGetQualifierType(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, const char16_t* name,
                                CIMQualifierType** qualifierType) {
    const CIMString* nameSpace = getObjectPathNameSpace(namespacePath);
    const bool shared = nameSpace && name;
    SharedMemo& memo = handle->store->classMemo;
    const SharedMemo::Key key = {u"qualifier type", viewOf(nameSpace), viewOf(name)};
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        const CIMQualifierType* built = shared ? memo.built<CIMQualifierType>(key) : nullptr;
        if (!built) return std::nullopt;
        *qualifierType = copyQualifierType(built);
        return *qualifierType ? CIM_ERR_SUCCESS : CIM_ERR_FAILED;
    };
    return runShared(handle, Statistic::GetQualifier, CIM_ERR_FAILED, answerShared, [&]() -> Status {
        QualifierTypeRow row;
        OZM_TRY(findDeclaration(handle, namespacePath, name, row));
        OZM_TRY(statusOf(qtypeToCCIM(handle, &row, qualifierType)));
        if (!shared || !mayShare(handle)) return CIM_ERR_SUCCESS;
        if (const CIMQualifierType* kept = copyQualifierType(*qualifierType)) memo.rememberBuilt(key, kept);
        return CIM_ERR_SUCCESS;
    });
}

uint32_t ozmrepEnumerateQualifierTypes(OZMREPHANDLE* handle, CIMObjectPath* namespacePath,
                                       OZMENUMERATOR** qualifierTypes) {
    const auto read = [handle](const OZMDBID& id, CIMQualifierType** declaration) {
        QualifierTypeRow row;
        OZM_TRY(ozmrepintGetQualifierTypeByID(handle, id, row));
        return qtypeToCCIM(handle, &row, declaration);
    };
    return serve(handle, Statistic::EnumerateQualifiers, [&] {
        OZMDBID namespaceID{};
        OZM_TRY(findNamespace(handle, namespacePath, namespaceID));
        IDs ids;
        OZM_TRY(statusOf(ozmrepintEnumQualifierTypes(handle, namespaceID, ids)));
        return enumerate(handle, std::move(ids), pointersTo<CIMQualifierType>(read), qualifierTypes);
    });
}
