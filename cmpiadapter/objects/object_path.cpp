// CMPIObjectPath, over a CIMObjectPath.
#include "objects/conversion.h"
#include "objects/named_values.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

CMPIStatus releasePath(CMPIObjectPath* self) {
    return contentOf(self) ? release(self) : CMPIStatus{CMPI_RC_ERR_INVALID_HANDLE, nullptr};
}

// ---- Namespace, host and class name

template <auto setMember>
CMPIStatus setText(const CMPIObjectPath* self, const char* text) {
    CIMObjectPath* path = contentOf(self);
    if (!path) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    CIMString* string = createCIMStringFromChar(text);
    return okIf(string && setMember(path, string));
}

/// A member that is absent gives a string without content, not NULL: providers pass the answer
/// straight to getCharPtr.
template <auto getMember>
CMPIString* getText(const CMPIObjectPath* self, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(self);
    if (!path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMString* member = getMember(path);
    return made(member ? wrap<CMPIString>(copyText(member)) : newObject<CMPIString>(nullptr), status);
}

CMPIStatus setNameSpaceFromObjectPath(const CMPIObjectPath* self, const CMPIObjectPath* source) {
    if (!contentOf(self) || !contentOf(source)) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    const CIMString* nameSpace = getObjectPathNameSpace(contentOf(source));
    CIMString* copy = copyCIMString(nameSpace);
    return okIf((copy || !nameSpace) && setObjectPathNameSpace(contentOf(self), copy));
}

CMPIStatus setHostAndNameSpaceFromObjectPath(const CMPIObjectPath* self, const CMPIObjectPath* source) {
    const CMPIStatus status = setNameSpaceFromObjectPath(self, source);
    if (status.rc != CMPI_RC_OK) return status;
    return okIf(setObjectPathHostFromObjectPath(contentOf(self), contentOf(source)));
}

// ---- Keys

CMPIData markedAsKey(CMPIData data) {
    if (!(data.state & (CMPI_badValue | CMPI_notFound))) data.state |= CMPI_keyValue;
    return data;
}

CMPIStatus addKey(const CMPIObjectPath* self, const char* name, const CMPIValue* value, CMPIType type) {
    CIMObjectPath* path = contentOf(self);
    if (!path) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    CIMProperty* key = newNamedValue(path->keys, name, value, type).release();
    if (!key) return statusOf(CMPI_RC_ERR_FAILED);

    setPropertyKey(key);
    recordOf(self).state.forget();
    return okIf(isSuccessfulFree(objectPathAddKey(path, key)));
}

CMPIData getKey(const CMPIObjectPath* self, const char* name, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(self);
    if (!path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMProperty* key = findNamed(path->keys, name);
    return key ? markedAsKey(toData(key->value, status)) : notFound(status);
}

CMPIData getKeyAt(const CMPIObjectPath* self, CMPICount position, CMPIString** name, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(self);
    if (!path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    // Only a key that was read carries the key state: a failure answers fresh data.
    CMPIStatus outcome = kOk;
    const CMPIData data =
        nameAndValue(recordOf(self).state.at(path->keys, position), name, &outcome, "getKeyAt");
    if (status) *status = outcome;
    return outcome.rc == CMPI_RC_OK ? markedAsKey(data) : data;
}

CMPICount getKeyCount(const CMPIObjectPath* self, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(self);
    if (!path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return recordOf(self).state.size(path->keys);
}

// ---- Text

CMPIString* toString(const CMPIObjectPath* self, CMPIStatus* status) {
    const CIMObjectPath* path = contentOf(self);
    if (!path) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    CIMString* text = nullptr;
    ReturnCode* result = getCIMObjectPathAsString(path, &text);
    if (!succeeded(result)) return fail(status, toStatus(result));
    return made(wrap<CMPIString>(text), status);
}

}  // namespace

const CMPIObjectPathFT kObjectPathTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<releasePath>,
    .clone = entry<cloneWith<CMPIObjectPath, copyObjectPath>>,
    .setNameSpace = entry<setText<setObjectPathNameSpace>>,
    .getNameSpace = entry<getText<getObjectPathNameSpace>>,
    .setHostname = entry<setText<setObjectPathHost>>,
    .getHostname = entry<getText<getObjectPathHost>>,
    .setClassName = entry<setText<setObjectPathName>>,
    .getClassName = entry<getText<getObjectPathName>>,
    .addKey = entry<addKey>,
    .getKey = entry<getKey>,
    .getKeyAt = entry<getKeyAt>,
    .getKeyCount = entry<getKeyCount>,
    .setNameSpaceFromObjectPath = entry<setNameSpaceFromObjectPath>,
    .setHostAndNameSpaceFromObjectPath = entry<setHostAndNameSpaceFromObjectPath>,
    .getClassQualifier = NotSupported{},
    .getPropertyQualifier = NotSupported{},
    .getMethodQualifier = NotSupported{},
    .getParameterQualifier = NotSupported{},
    .toString = entry<toString>,
};

}  // namespace kelvor::cmpi
