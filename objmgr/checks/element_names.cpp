#include "checks/element_names.h"

#include <string>

namespace kelvor::objmgr {
namespace {

using Text = std::u16string;

Text quoted(std::u16string_view name) {
    return u"'" + Text(name) + u"'";
}

ReturnCode* refuse(const Text& message) {
    return failure(CIM_ERR_INVALID_PARAMETER, message);
}

/// The element whose name is repeated in the list, or NULL.
template <typename T>
const T* firstRepeated(const CIMList* list) {
    gc::HashSet<std::u16string_view, CaseBlindHash, CaseBlindEqual> seen;
    for (const T* element : elements<T>(list)) {
        if (!seen.insert(nameOf(element)).second) return element;
    }
    return nullptr;
}

/// What carries the qualifiers, as a message names it: "class X", "property P of class X".
ReturnCode* checkQualifierNames(const CIMList* qualifiers, const Text& owner) {
    const CIMQualifier* repeated = firstRepeated<CIMQualifier>(qualifiers);
    if (!repeated) return success();
    return refuse(u"The " + owner + u" has two qualifiers named " + quoted(nameOf(repeated)) +
                  u" in some letter case.");
}

ReturnCode* checkMethod(const CIMMethod& method, const Text& className) {
    const Text owner = u"method " + quoted(nameOf(&method)) + u" of class " + className;
    if (!isCimIdentifier(nameOf(&method))) {
        return refuse(u"The name of the " + owner + u" is not a CIM identifier.");
    }
    CIM_TRY(checkQualifierNames(method.qualifiers, owner));
    if (const CIMProperty* repeated = firstRepeated<CIMProperty>(method.parameters)) {
        return refuse(u"The " + owner + u" has two parameters named " + quoted(nameOf(repeated)) +
                      u" in some letter case.");
    }
    for (const CIMProperty* parameter : elements<CIMProperty>(method.parameters)) {
        const Text parameterOwner = u"parameter " + quoted(nameOf(parameter)) + u" of the " + owner;
        if (!isCimIdentifier(nameOf(parameter))) {
            return refuse(u"The name of the " + parameterOwner + u" is not a CIM identifier.");
        }
        CIM_TRY(checkQualifierNames(parameter->qualifiers, parameterOwner));
    }
    return success();
}

}  // namespace

bool isCimIdentifier(std::u16string_view name) {
    const auto isLetter = [](char16_t unit) {
        return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_' ||
               (unit >= 0x80 && unit <= 0xFFEF && (unit < 0xD800 || unit > 0xDFFF));
    };
    if (name.empty() || !isLetter(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char16_t unit) { return isLetter(unit) || isAsciiDigit(unit); });
}

ReturnCode* checkElementNames(const CIMClass& newClass) {
    const std::u16string_view name = nameOf(&newClass);
    if (!isCimIdentifier(name))
        return refuse(u"The class name " + quoted(name) + u" is not a CIM identifier.");
    const Text className = quoted(name);
    CIM_TRY(checkQualifierNames(newClass.qualifiers, u"class " + className));

    if (const CIMProperty* repeated = firstRepeated<CIMProperty>(newClass.properties)) {
        return refuse(u"The class " + className + u" has two properties named " + quoted(nameOf(repeated)) +
                      u" in some letter case.");
    }
    for (const CIMProperty* property : elements<CIMProperty>(newClass.properties)) {
        const Text owner = u"property " + quoted(nameOf(property)) + u" of class " + className;
        if (!isCimIdentifier(nameOf(property))) {
            return refuse(u"The name of the " + owner + u" is not a CIM identifier.");
        }
        CIM_TRY(checkQualifierNames(property->qualifiers, owner));
    }

    if (const CIMMethod* repeated = firstRepeated<CIMMethod>(newClass.methods)) {
        return refuse(u"The class " + className + u" has two methods named " + quoted(nameOf(repeated)) +
                      u" in some letter case.");
    }
    for (const CIMMethod* method : elements<CIMMethod>(newClass.methods))
        CIM_TRY(checkMethod(*method, className));
    return success();
}

}  // namespace kelvor::objmgr
