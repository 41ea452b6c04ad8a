#include "handlers/stored_values.h"

#include <string>

namespace kelvor::objmgr {
namespace {

bool hasUnstorableNull(const CIMValue* value) {
    if (!value || !isCIMValueArray(value) || elementTypeOf(value->type) == kTypeDateTime) return false;
    for (const CIMValue* element : elements<CIMValue>(value->data.array)) {
        if (element->isNull) return true;
    }
    return false;
}

ReturnCode* refused(const std::u16string& what) {
    return failure(CIM_ERR_INVALID_PARAMETER,
                   u"The repository cannot store the null element in the array value of " + what +
                       u": it keeps null elements only in arrays of datetime values");
}

std::u16string quoted(std::u16string_view kind, const CIMString* name) {
    return std::u16string(kind) + u" '" + std::u16string(viewOf(name)) + u"'";
}

/// Refuses the first qualifier with such a value; owner names what carries the list.
ReturnCode* checkQualifiers(const CIMList* qualifiers, const std::u16string& owner) {
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) {
        if (hasUnstorableNull(qualifier->value))
            return refused(quoted(u"qualifier", qualifier->name) + u" of " + owner);
    }
    return success();
}

ReturnCode* checkProperties(const CIMList* properties, std::u16string_view kind,
                            const std::u16string& owner) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        const std::u16string named = quoted(kind, property->name) + u" of " + owner;
        if (hasUnstorableNull(property->value)) return refused(named);
        CIM_TRY(checkQualifiers(property->qualifiers, named));
    }
    return success();
}

}  // namespace

ReturnCode* checkStorableValues(const CIMClass& cimClass) {
    const std::u16string owner = quoted(u"class", getClassName(&cimClass));
    CIM_TRY(checkQualifiers(cimClass.qualifiers, owner));
    CIM_TRY(checkProperties(cimClass.properties, u"property", owner));
    for (const CIMMethod* method : elements<CIMMethod>(cimClass.methods)) {
        const std::u16string named = quoted(u"method", method->name) + u" of " + owner;
        CIM_TRY(checkQualifiers(method->qualifiers, named));
        CIM_TRY(checkProperties(method->parameters, u"parameter", named));
    }
    return success();
}

ReturnCode* checkStorableValue(const CIMQualifierType& declaration) {
    if (hasUnstorableNull(declaration.value)) return refused(quoted(u"qualifier type", declaration.name));
    return success();
}

}  // namespace kelvor::objmgr
