// A member that a subclass declares again stands for the inherited one: its instances must still be of
// the superclass's shape, so the type stays; only a reference may narrow to a subclass of its class.

#include "checks/overrides.h"

#include <string>

#include "checks/inheritance.h"

namespace kelvor::objmgr {
namespace {

using Text = std::u16string;

struct NamedType {
    CIMType type;
    const char16_t* name;
};

constexpr NamedType kTypeNames[] = {
    {kTypeUint8, u"uint8"},       {kTypeSint8, u"sint8"},   {kTypeUint16, u"uint16"},
    {kTypeSint16, u"sint16"},     {kTypeUint32, u"uint32"}, {kTypeSint32, u"sint32"},
    {kTypeUint64, u"uint64"},     {kTypeSint64, u"sint64"}, {kTypeString, u"string"},
    {kTypeBoolean, u"boolean"},   {kTypeReal32, u"real32"}, {kTypeReal64, u"real64"},
    {kTypeDateTime, u"datetime"}, {kTypeChar16, u"char16"}, {kTypeObject, u"object"},
};

Text quoted(std::u16string_view name) {
    return u"'" + Text(name) + u"'";
}

/// The class that a reference points to: the one it declares or, failing that, its default's.
const CIMString* referenceClassOf(const CIMValue* value) {
    if (!value) return nullptr;
    if (!viewOf(value->referenceClass).empty()) return value->referenceClass;
    return value->type == kTypeReference && value->data.reference ? value->data.reference->className
                                                                  : nullptr;
}

/// As MOF writes it: "uint32", "string[]", "CIM_System REF".
Text typeName(CIMType type, const CIMString* referenceClass) {
    Text name = u"unknown";
    if (elementTypeOf(type) == kTypeReference) {
        name = viewOf(referenceClass).empty() ? Text(u"REF") : Text(viewOf(referenceClass)) + u" REF";
    }
    for (const NamedType& row : kTypeNames) {
        if (row.type == elementTypeOf(type)) name = row.name;
    }
    return isArrayType(type) ? name + u"[]" : name;
}

/// What a check needs to know of one kind of member.
struct PropertyKind {
    using Member = CIMProperty;
    static constexpr const char16_t* kWord = u"property";
    static constexpr const char16_t* kTypeWord = u"type";
    static CIMList* inherited(const CIMClass& superclass) { return superclass.properties; }
    static CIMType typeOf(const CIMProperty& property) {
        return property.value ? property.value->type : kTypeInvalid;
    }
    static const CIMString* referenceClass(const CIMProperty& property) {
        return referenceClassOf(property.value);
    }
};

struct MethodKind {
    using Member = CIMMethod;
    static constexpr const char16_t* kWord = u"method";
    static constexpr const char16_t* kTypeWord = u"return type";
    static CIMList* inherited(const CIMClass& superclass) { return superclass.methods; }
    static CIMType typeOf(const CIMMethod& method) { return method.returnType; }
    static const CIMString* referenceClass(const CIMMethod&) { return nullptr; }
};

class OverrideCheck {
public:
    OverrideCheck(const CIMClass& subclass, const CIMClass* superclass)
        : subclass_(subclass), superclass_(superclass) {}

    template <typename Kind>
    ReturnCode* checkAll(const CIMList* members) const {
        for (const auto* member : elements<typename Kind::Member>(members)) CIM_TRY(check<Kind>(*member));
        return success();
    }

private:
    /// "property 'P' of class 'C'".
    template <typename Kind>
    Text described(const typename Kind::Member& member) const {
        return Text(Kind::kWord) + u" " + quoted(nameOf(&member)) + u" of class " +
               quoted(nameOf(&subclass_));
    }

    template <typename Kind>
    ReturnCode* check(const typename Kind::Member& member) const {
        using Member = typename Kind::Member;
        const CIMList* inherited = superclass_ ? Kind::inherited(*superclass_) : nullptr;
        const Member* namesake = findByName<Member>(inherited, nameOf(&member));
        if (namesake) CIM_TRY(keepsType<Kind>(member, *namesake));

        const CIMQualifier* override = findByName<CIMQualifier>(member.qualifiers, u"Override");
        if (!override) return success();
        const Member* overridden = nullptr;
        CIM_TRY(findOverridden<Kind>(member, *override, overridden));
        return overridden == namesake ? success() : keepsType<Kind>(member, *overridden);
    }

    /// The value is "[<class>.]<name>[()]"; without one the member names itself. A class given must be
    /// one that the subclass derives from.
    template <typename Kind>
    ReturnCode* findOverridden(const typename Kind::Member& member, const CIMQualifier& override,
                               const typename Kind::Member*& overridden) const {
        const CIMValue* value = override.value;
        std::u16string_view target = nameOf(&member);
        if (value && !value->isNull && value->type == kTypeString && !viewOf(value->data.string).empty())
            target = viewOf(value->data.string);
        const Text refusal =
            u"The Override qualifier of the " + described<Kind>(member) + u" names " + quoted(target) + u", ";
        if (!superclass_)
            return failure(CIM_ERR_INVALID_PARAMETER, refusal + u"but the class has no superclass.");

        std::u16string_view name = target;
        if (name.ends_with(u"()")) name.remove_suffix(2);
        if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) {
            bool derives = false;
            const OwnedString ancestor(newString(name.substr(0, dot)));
            if (!ancestor) return outOfMemory();
            CIM_TRY(askDerives(subclass_.objectPath, subclass_.superClassName, ancestor.get(), derives));
            if (!derives) {
                return failure(CIM_ERR_INVALID_PARAMETER, refusal + u"but " + quoted(viewOf(ancestor.get())) +
                                                              u" is no superclass of " +
                                                              quoted(nameOf(&subclass_)) + u".");
            }
            name.remove_prefix(dot + 1);
        }
        overridden = findByName<typename Kind::Member>(Kind::inherited(*superclass_), name);
        if (overridden) return success();
        return failure(CIM_ERR_INVALID_PARAMETER, refusal + u"which is no " + Kind::kWord + u" that " +
                                                      quoted(nameOf(&subclass_)) + u" inherits.");
    }

    template <typename Kind>
    ReturnCode* keepsType(const typename Kind::Member& member,
                          const typename Kind::Member& overridden) const {
        const CIMType type = Kind::typeOf(member);
        const CIMType inheritedType = Kind::typeOf(overridden);
        // A type that is not known is not judged here.
        if (type == kTypeInvalid || inheritedType == kTypeInvalid) return success();
        bool kept = type == inheritedType;
        if (kept && elementTypeOf(type) == kTypeReference)
            CIM_TRY(narrows(Kind::referenceClass(member), Kind::referenceClass(overridden), kept));
        if (kept) return success();
        return failure(CIM_ERR_INVALID_PARAMETER,
                       u"The " + described<Kind>(member) + u" has the " + Kind::kTypeWord + u" " +
                           typeName(type, Kind::referenceClass(member)) + u", but the " + Kind::kWord + u" " +
                           quoted(nameOf(&overridden)) + u" that it overrides from " +
                           quoted(viewOf(subclass_.superClassName)) + u" has the " + Kind::kTypeWord + u" " +
                           typeName(inheritedType, Kind::referenceClass(overridden)) + u".");
    }

    /// Whether the class named is the inherited one or a subclass of it. The subclass itself, not yet
    /// stored, is one of whatever its superclass is.
    ReturnCode* narrows(const CIMString* named, const CIMString* inherited, bool& narrowed) const {
        narrowed = true;
        if (viewOf(named).empty() || viewOf(inherited).empty() ||
            equalsIgnoringCase(viewOf(named), viewOf(inherited)))
            return success();
        const CIMString* derived = named;
        if (equalsIgnoringCase(viewOf(named), nameOf(&subclass_))) {
            derived = subclass_.superClassName;
            if (equalsIgnoringCase(viewOf(derived), viewOf(inherited))) return success();
        }
        return askDerives(subclass_.objectPath, derived, inherited, narrowed);
    }

    const CIMClass& subclass_;
    const CIMClass* superclass_;
};

}  // namespace

ReturnCode* checkOverrides(const CIMClass& subclass, const CIMClass* superclass) {
    const OverrideCheck check(subclass, superclass);
    CIM_TRY(check.checkAll<PropertyKind>(subclass.properties));
    return check.checkAll<MethodKind>(subclass.methods);
}

}  // namespace kelvor::objmgr
