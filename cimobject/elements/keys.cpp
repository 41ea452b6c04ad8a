// The keys within a list of properties: copying, comparing and marking them.
#include "cimapi/conveniences.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

// Wording for the three ways copyKeys can fail: no list could be made, a property could not be
// copied, or a copy could not be appended. Each caller passes its own.
struct CopyMessages {
    const char16_t* noList;
    const char16_t* noCopy;
    const char16_t* notAppended;
};

// Gives a new list with copies of the key properties, in their original order, which the caller
// owns. Four properties with two keys give a list of two; no keys give an empty list, not null. A
// failure part way gives no partial list.
CIMList* copyKeys(const CIMList* properties, const CopyMessages& messages) {
    OwnedList<CIMProperty> keys(newCIMPropertyList());
    if (!keys) return failed(messages.noList);
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        if (!propertyIsKey(property)) continue;
        OwnedProperty key = copyOf(property);
        if (!key) return failed(messages.noCopy);
        // The list takes over the copy here, so the handle is moved in and not used again.
        if (!isSuccessfulFree(append(keys.get(), std::move(key)))) return failed(messages.notAppended);
    }
    return keys.release();
}

// Tests from the coarsest difference to the finest, and the error code tells which one stopped it:
// absent, not marked as a key, of another type, or of another value.
ReturnCode* compareKey(const CIMProperty& key, const CIMProperty* submitted, bool mustBeKey) {
    const char16_t* name = formatStringParam(key.name);
    if (!submitted)
        return newReturnCodeFmt(CIM_ERR_NO_SUCH_PROPERTY,
                                u"Submitted Instance does not contain property '%ls'", name);
    if (mustBeKey && !propertyIsKey(submitted))
        return newReturnCodeFmt(CIM_ERR_FAILED, u"Sumbitted Instance does not have property '%ls' as key",
                                name);
    // Tested before the values, so that a type clash has its own code and is not reported as a
    // value that was not found.
    if (propertyGetType(&key) != propertyGetType(submitted)) {
        return newReturnCodeFmt(CIM_ERR_TYPE_MISMATCH,
                                u"Property '%ls' is type '%d', submitted instance has type '%d'", name,
                                propertyGetType(&key), propertyGetType(submitted));
    }
    // CIM_ERR_NOT_FOUND here means that the key exists with the right type but holds another
    // value.
    return isCIMValueEqual(key.value, submitted->value) ? success() : failure(CIM_ERR_NOT_FOUND);
}

}  // namespace

CIMList* copyCIMPropertyListKeys(const CIMList* list) {
    // Null in gives null out with no message, so a caller cannot tell it from a failure by the
    // result alone.
    if (!list) return nullptr;
    return copyKeys(list,
                    {.noList = u"copyCIMPropertyListKeys failed",
                     .noCopy = u"copyCIMPropertyListKeys unable to copy property",
                     .notAppended = u"CIM_ERR_FAILED - appendToCIMBaseList: could not add element to list"});
}

CIMList* getKeyProperties(const CIMList* list) {
    return copyKeys(list, {.noList = u"getPropertyKeys: Failed to allocate CCIMPropertyList structure",
                           .noCopy = u"getKeyProperties: Could not copy CCIMProperty",
                           .notAppended = u"getKeyProperties: Append to CCIMPropertyList failed"});
}

int compareKeyInPropertyList(const CIMProperty* property, const CIMList* list, int keysOnly) {
    // With keysOnly set, a property that is not a key counts as no match, even if the list holds
    // an equal one.
    if (!property->name || (keysOnly && !propertyIsKey(property))) return 0;
    // Whether the namesake is itself marked as a key plays no part in the result.
    const CIMProperty* namesake = getCIMPropertyByName(list, property->name);
    return namesake && isCIMValueEqual(property->value, namesake->value);
}

ReturnCode* comparePropertyListKeys(const CIMList* classProperties, const CIMList* instanceProperties,
                                    uint32_t strict) {
    // Stops at the first key that differs. Properties that the instance has beyond the class's
    // keys are not looked at, and a class without keys compares as equal.
    for (const CIMProperty* property : elements<CIMProperty>(classProperties)) {
        if (propertyIsKey(property))
            CIM_TRY(compareKey(*property, getCIMPropertyByName(instanceProperties, property->name), strict));
    }
    return success();
}

ReturnCode* markPrimaryKeys(CIMList* instanceProperties, const CIMList* classProperties, uint32_t strict,
                            const char16_t* className) {
    if (isEmptyCIMPropertyList(classProperties))
        return newReturnCodeFmt(CIM_ERR_FAILED, u"Class '%ls' has no keys", className);
    for (const CIMProperty* declared : elements<CIMProperty>(classProperties)) {
        if (!propertyIsKey(declared)) continue;
        if (CIMProperty* property = getCIMPropertyByName(instanceProperties, declared->name)) {
            // Marks the instance's own property in place. If a later key turns out to be missing,
            // the marks made so far remain.
            setPropertyKey(property);
        } else if (strict == 1) {
            return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"Class '%ls' Missing property key '%ls'",
                                    className, formatStringParam(declared->name));
        }
    }
    return success();
}
