#include "handlers/stored_values.h"

#include <string>

namespace kelvor::objmgr {
namespace {

/// Why the repository cannot keep the value, or NULL when it can.
const char16_t* whyUnstorable(const CIMValue* value) {
    if (!value || !isCIMValueArray(value)) return nullptr;
    const CIMType type = elementTypeOf(value->type);
    const auto all = elements<CIMValue>(value->data.array);
    if ((type == kTypeChar16 || type == kTypeReference) && !all.empty())
        return u"The repository cannot store the elements of the array value of %ls: it keeps no elements of "
               u"char16 or reference arrays";
    if (type == kTypeDateTime) return nullptr;
    for (const CIMValue* element : all) {
        if (element->isNull)
            return u"The repository cannot store the null element in the array value of %ls: it keeps null "
                   u"elements only in arrays of datetime values";
    }
    return nullptr;
}

/// Success when the value can be stored; what names what carries it.
ReturnCode* checkValue(const CIMValue* value, const std::u16string& what) {
    const char16_t* why = whyUnstorable(value);
    return why ? newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, why, what.c_str()) : success();
}

std::u16string quoted(std::u16string_view kind, const CIMString* name) {
    return std::u16string(kind) + u" '" + std::u16string(viewOf(name)) + u"'";
}

/// Refuses the first qualifier with such a value; owner names what carries the list.
ReturnCode* checkQualifiers(const CIMList* qualifiers, const std::u16string& owner) {
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) {
        CIM_TRY(checkValue(qualifier->value, quoted(u"qualifier", qualifier->name) + u" of " + owner));
    }
    return success();
}

ReturnCode* checkProperties(const CIMList* properties, std::u16string_view kind,
                            const std::u16string& owner) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        const std::u16string named = quoted(kind, property->name) + u" of " + owner;
        CIM_TRY(checkValue(property->value, named));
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
    return checkValue(declaration.value, quoted(u"qualifier type", declaration.name));
}

}  // namespace kelvor::objmgr
