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

/// How messages name what holds a list of members: "The <holder> has two ...", and "<kind> 'x' of
/// <ofHolder>" ("method 'M' of class 'C'", and "parameter 'P' of the method 'M' of class 'C'").
struct Holder {
    Text holder;
    Text ofHolder;
};

template <typename Member>
ReturnCode* checkMembers(const CIMList* members, const Holder& owner, const char16_t* kind,
                         const char16_t* kinds);

/// A property or parameter has only its qualifiers to check; a method has its parameters too.
ReturnCode* checkInside(const CIMProperty& property, const Text& owner) {
    return checkQualifierNames(property.qualifiers, owner);
}
ReturnCode* checkInside(const CIMMethod& method, const Text& owner) {
    CIM_TRY(checkQualifierNames(method.qualifiers, owner));
    return checkMembers<CIMProperty>(method.parameters, {owner, u"the " + owner}, u"parameter",
                                     u"parameters");
}

/// The members of one list, of one kind: no two names alike in letter case, each a CIM identifier,
/// and each sound inside.
template <typename Member>
ReturnCode* checkMembers(const CIMList* members, const Holder& owner, const char16_t* kind,
                         const char16_t* kinds) {
    if (const Member* repeated = firstRepeated<Member>(members)) {
        return refuse(u"The " + owner.holder + u" has two " + kinds + u" named " + quoted(nameOf(repeated)) +
                      u" in some letter case.");
    }
    for (const Member* member : elements<Member>(members)) {
        const Text named = Text(kind) + u" " + quoted(nameOf(member)) + u" of " + owner.ofHolder;
        if (!isCimIdentifier(nameOf(member)))
            return refuse(u"The name of the " + named + u" is not a CIM identifier.");
        CIM_TRY(checkInside(*member, named));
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
    const Text owner = u"class " + quoted(name);
    CIM_TRY(checkQualifierNames(newClass.qualifiers, owner));
    CIM_TRY(checkMembers<CIMProperty>(newClass.properties, {owner, owner}, u"property", u"properties"));
    CIM_TRY(checkMembers<CIMMethod>(newClass.methods, {owner, owner}, u"method", u"methods"));
    return success();
}

}  // namespace kelvor::objmgr
