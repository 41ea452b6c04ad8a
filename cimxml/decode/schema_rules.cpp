// Qualifier declarations, classes and instances, with their qualifiers, properties and methods.
// A member that stands where it cannot belong is read into an object that nothing holds.
#include "decode/element_rules.h"

namespace kelvor::cimxml {
namespace {

/// Far beyond any real property. Each qualifier is compared with those before it.
constexpr uint32_t kMaxQualifiersOfProperty = 256;

bool isPropagated(const Attributes& attributes) {
    return attributes.truth("PROPAGATED").value_or(false);
}

/// Of the defaults, those bits count whose attribute is missing.
uint32_t flavorsOf(const Attributes& attributes, uint32_t defaults) {
    // Each attribute speaks for its own pair of bits. With the defaults of a declaration,
    // OVERRIDABLE="false" and no TOSUBCLASS give kFlavorDisableOverride | kFlavorToSubclass: the
    // first pair is decided by the attribute, the second is cut out of the defaults.
    const auto decide = [&](std::string_view name, uint32_t yes, uint32_t no) {
        const std::optional<bool> truth = attributes.truth(name);
        if (!truth) return defaults & (yes | no);
        return *truth ? yes : no;
    };
    return decide("OVERRIDABLE", kFlavorEnableOverride, kFlavorDisableOverride) |
           decide("TOSUBCLASS", kFlavorToSubclass, kFlavorRestricted) |
           decide("TRANSLATABLE", kFlavorTranslate, 0);
}

// Runs when the QUALIFIER ends, so the qualifier already has its value, and the property is on top
// of the stack again with its owner below it.
void qualifyProperty(Decoder& decoder, CIMQualifier* qualifier) {
    CIMXMLStackItem& holder = decoder.top();
    CIMProperty& property = holder.as<CIMProperty>();
    // Checked before adding, so a property holds at most 256 qualifiers and the 257th ends the
    // decoding.
    if (getLength(property.qualifiers) >= kMaxQualifiersOfProperty) decodingError();
    if (!succeeded(propertyAddQualifier(&property, qualifier))) throw std::bad_alloc();

    // Older clients announce an embedded object by the qualifier alone.
    if (decoder.belowTop().role == Role::Instance && property.value->type == kTypeString &&
        isEmbeddedObjectProperty(property))
        holder.type = kTypeObject;
}

/// An object goes to the parameter or the return values around it, also from beside its path.
void placeObject(Decoder& decoder, CIMValue* value) {
    // Inside a VALUE.NAMEDINSTANCE the path is still on top when the instance ends, so the holder
    // is one item further down. The path itself is left for common_value_namedinstance_endhandler.
    // Where the holder has neither role, placeValue stores nothing.
    CIMXMLStackItem& holder = decoder.top().role == Role::PathOfObject ? decoder.belowTop() : decoder.top();
    placeValue(holder, {Role::Parameter, Role::ReturnValue}, value);
}

// Answers for the element that is about to be opened, so it must be asked before that element is
// pushed.
bool isInClass(Decoder& decoder) {
    switch (decoder.top().role) {
        case Role::Class:
        case Role::Method:
        case Role::MethodParameter: return true;
        // Properties of instances are pushed with the same role, so only the item below tells the
        // two apart.
        case Role::Property: return decoder.belowTop().role == Role::Class;
        default: return false;
    }
}

/// The type that a member of a class declares. One that names no type would be stored as a string,
/// so the class is refused.
CIMType memberType(Decoder& decoder, const Attributes& attributes, std::u16string_view member) {
    const std::string_view typeName = attributes.required("TYPE");
    const CIMType type = declaredType(typeName);
    // A string result is believed only if the name really was "string". TYPE="strnig" on a class's
    // property is refused, while on an instance's property it is read as a string.
    if (type == kTypeString && !equalsIgnoringCase(typeName, "string") && isInClass(decoder)) {
        const std::string_view name = attributes.getAttributeValue("NAME").value_or("");
        refuse(u"The " + std::u16string(member) + u" '" + widen(name) + u"' has the unknown type '" +
                   widen(typeName) + u"'.",
               CIM_ERR_INVALID_PARAMETER);
    }
    return type;
}

/// A class keeps an embedded object as the string that it declares.
CIMType propertyType(Decoder& decoder, const Attributes& attributes) {
    const CIMType type = memberType(decoder, attributes, u"property");
    // Reads the owner from the top of the stack, so it must run before the property is pushed. In
    // an instance, a string with EmbeddedObject="instance" gets kTypeObject, and
    // common_value_endhandler then parses its text as an object.
    return decoder.top().role == Role::Class ? type : embeddedType(attributes).value_or(type);
}

/// What the attribute EmbeddedObject of a class's property stands for.
EmbeddedKind announcedKind(Decoder& decoder, const Attributes& attributes) {
    if (decoder.top().role != Role::Class) return EmbeddedKind::None;
    const std::optional<CIMType> embedded = embeddedType(attributes);
    if (!embedded) return EmbeddedKind::None;
    // embeddedType gives kTypeClass for the attribute value "object" and kTypeObject for any
    // other, so "object" becomes Object here and the rest Instance.
    return *embedded == kTypeClass ? EmbeddedKind::Object : EmbeddedKind::Instance;
}

// The property joins its class or instance at once, and the elements inside it fill that same
// object through the stack. The owner must be on top when this is called, and the property is on
// top afterwards.
CIMProperty& openProperty(Decoder& decoder, const Attributes& attributes, CIMType type) {
    CIMString* name = stringFromText(attributes.required("NAME"));
    CIMProperty* property = made(newProperty(name, attributes.getAttributeCIMString("CLASSORIGIN"), nullptr,
                                             type, nullptr, isPropagated(attributes)));
    // Has to come before the push, as it looks at the owner on top of the stack.
    const EmbeddedKind announced = announcedKind(decoder, attributes);
    const CIMXMLStackItem& owner = decoder.top();
    if (owner.role == Role::Class) addTo(owner.as<CIMClass>().properties, property);
    if (owner.role == Role::Instance) addTo(owner.as<CIMInstance>().properties, property);
    // The item carries the type of a single element even for an array. For an array of uint8 the
    // property has the array type and the item uint8, which is what each VALUE is converted to.
    decoder.stack_push(
        {.role = Role::Property, .object = property, .type = elementTypeOf(type), .announced = announced});
    return *property;
}

/// The qualifier for which an attribute EmbeddedObject stands: a true EmbeddedObject, or an
/// EmbeddedInstance whose class the attribute does not tell.
CIMQualifier* newEmbeddedQualifier(EmbeddedKind kind) {
    if (kind == EmbeddedKind::Object) {
        CIMString* name = made(newCIMString(u"EmbeddedObject"));
        const uint32_t truth = 1;
        return made(newQualifier(name, kFlavorDisableOverride, made(newCIMValue(kTypeBoolean, &truth)),
                                 kTypeBoolean, 0));
    }
    // The missing class name shows as a qualifier of type string that has no value.
    CIMString* name = made(newCIMString(u"EmbeddedInstance"));
    return made(newQualifier(name, kFlavorDisableOverride, nullptr, kTypeString, 0));
}

// Within a METHOD the parameter is listed at once and filled afterwards. Under another element it
// is still pushed, so that its content has a holder and its end finds its own item, but no method
// lists it.
CIMProperty& openMethodParameter(Decoder& decoder, std::string_view name, CIMType type) {
    CIMProperty* parameter = made(newProperty(stringFromText(name), nullptr, nullptr, type, nullptr, 0));
    const CIMXMLStackItem& owner = decoder.top();
    if (owner.role == Role::None) decodingError();
    if (owner.role == Role::Method) addTo(owner.as<CIMMethod>().parameters, parameter);
    decoder.stack_push({Role::MethodParameter, parameter});
    return *parameter;
}

}  // namespace

// ---- Qualifiers

void common_qualifier_declaration_element(Decoder& decoder, const Attributes& attributes) {
    CIMString* name = stringFromText(attributes.required("NAME"));
    CIMType type = declaredType(attributes.required("TYPE"));
    if (attributes.getAttributeValue("ISARRAY") == "true") type = toArrayType(type);
    // Unstated flavors fall back to overridable and passed to subclasses. A qualifier that is
    // used, rather than declared, starts from no flavors at all in common_qualifier_element.
    const uint32_t flavors = flavorsOf(attributes, kFlavorEnableOverride | kFlavorToSubclass);
    decoder.stack_push(
        {Role::Declaration, made(newQualifierType(name, flavors, nullptr, type, 0, kDefaultScope)), type});
}

void common_scope_element(Decoder& decoder, const Attributes& attributes) {
    if (decoder.top().role != Role::Declaration) return;
    uint32_t scope = 0;
    for (const ScopeName& row : kScopeNames) {
        if (attributes.truth(row.name).value_or(false)) scope |= row.bit;
    }
    // A SCOPE that sets no known attribute to true leaves the same default as a declaration
    // without a SCOPE, so the scope is never empty.
    decoder.top().as<CIMQualifierType>().scope = scope ? scope : kDefaultScope;
}

void common_qualifier_declaration_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    CIMQualifierType* declaration = &item.as<CIMQualifierType>();
    // The item has left the stack, so the top is what surrounds the declaration. A parameter keeps
    // one declaration, where a later one replaces an earlier one; return values collect them in a
    // list.
    switch (decoder.top().role) {
        case Role::Parameter: return decoder.message.qualifierType.reset(declaration);
        case Role::ReturnValue: return addTo(decoder.message.qualifierTypes, declaration);
        case Role::None: decodingError();
        default: return;
    }
}

void common_qualifier_element(Decoder& decoder, const Attributes& attributes) {
    CIMString* name = stringFromText(attributes.required("NAME"));
    const CIMType type = memberType(decoder, attributes, u"qualifier");
    CIMQualifier* qualifier =
        made(newQualifier(name, flavorsOf(attributes, 0), nullptr, type, isPropagated(attributes)));
    // Not yet joined to its owner: common_qualifier_endhandler does that once the value is in.
    // qualifyProperty depends on this, as it tests the property for an embedded object right after
    // adding the qualifier.
    decoder.stack_push({Role::Qualifier, qualifier, type});
}

/// An instance has no place for qualifiers of its own.
void common_qualifier_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    CIMQualifier* qualifier = &item.as<CIMQualifier>();
    const CIMXMLStackItem& owner = decoder.top();
    switch (owner.role) {
        case Role::Property: return qualifyProperty(decoder, qualifier);
        case Role::Class: return addTo(owner.as<CIMClass>().qualifiers, qualifier);
        case Role::Method: return addTo(owner.as<CIMMethod>().qualifiers, qualifier);
        // Both roles hold their parameter as a CIMProperty, so one cast serves them.
        case Role::MethodParameter:
        case Role::Parameter: return addTo(owner.as<CIMProperty>().qualifiers, qualifier);
        default: return;
    }
}

// ---- Classes and instances

void common_class_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    // A class needs an element around it to receive it at its end; as the outermost item it would
    // have nowhere to go.
    if (decoder.stack_isEmpty()) decodingError();
    CIMClass* cimClass = made(newCIMClassEmpty());
    setObjectPathName(cimClass->objectPath, stringFromText(name));
    cimClass->superClassName = attributes.getAttributeCIMString("SUPERCLASS");
    decoder.stack_push({Role::Class, cimClass});
}

void common_class_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    // The value is built only now, when the qualifiers, properties and methods inside have already
    // been added to the class.
    placeObject(decoder, newCIMValue(kTypeClass, &item.as<CIMClass>()));
}

void common_instance_element(Decoder& decoder, const Attributes& attributes) {
    CIMString* className = stringFromText(attributes.required("CLASSNAME"));
    CIMInstance* instance = made(newInstanceEmpty());
    setInstanceName(instance, className);
    decoder.stack_push({Role::Instance, instance});
}

void common_instance_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    // Typed as kTypeObject where a class gets kTypeClass, so the receiver can tell the two apart.
    placeObject(decoder, newCIMValue(kTypeObject, &item.as<CIMInstance>()));
}

// ---- Properties

void common_property_element(Decoder& decoder, const Attributes& attributes) {
    // The type is worked out before openProperty pushes the property, while the class or instance
    // is still on top.
    openProperty(decoder, attributes, propertyType(decoder, attributes));
}

void common_property_array_element(Decoder& decoder, const Attributes& attributes) {
    // The array type is put on last, so an embedded object in an instance becomes an array of
    // objects. openProperty takes it off again for the stack item.
    openProperty(decoder, attributes, toArrayType(propertyType(decoder, attributes)));
}

/// Every reference is a key, whatever its qualifiers say.
void common_property_reference_element(Decoder& decoder, const Attributes& attributes) {
    CIMProperty& property = openProperty(decoder, attributes, kTypeReference);
    setPropertyKey(&property);
    // Kept on the still empty value. When a VALUE.REFERENCE follows, replaceValue moves the class
    // over to the new value.
    setCIMValueReferenceType(property.value, attributes.getAttributeCIMString("REFERENCECLASS"));
}

/// A class's property that its attribute alone announced as an embedded object keeps that as a qualifier,
/// which is stored with the class.
void common_property_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    CIMProperty& property = item.as<CIMProperty>();
    // Only properties of classes carry an announcement. An explicit qualifier wins, so the
    // property does not get a second one that says the same or contradicts it.
    if (item.announced == EmbeddedKind::None || hasEmbeddedQualifier(property)) return;
    if (!succeeded(propertyAddQualifier(&property, newEmbeddedQualifier(item.announced))))
        throw std::bad_alloc();
    // Notes the property that was given a qualifier the sender did not write. The entry points at
    // the object that its class already holds.
    decoder.message.announcedEmbedded.push_back(&property);
}

// ---- Methods

void common_method_element(Decoder& decoder, const Attributes& attributes) {
    CIMString* name = stringFromText(attributes.required("NAME"));
    // The type is checked while the class is on top, since memberType takes the strictness from
    // there.
    const CIMType returnType = memberType(decoder, attributes, u"method");
    if (decoder.top().role != Role::Class) decodingError();
    CIMMethod* method = made(newMethod(name, attributes.getAttributeCIMString("CLASSORIGIN"),
                                       isPropagated(attributes), nullptr, returnType, nullptr));
    addTo(decoder.top().as<CIMClass>().methods, method);
    // Pushed without a type: no value is placed in a method, only qualifiers and parameters are
    // added to it.
    decoder.stack_push({Role::Method, method});
}

void common_parameter_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    openMethodParameter(decoder, name, memberType(decoder, attributes, u"parameter"));
}

void common_parameter_array_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    openMethodParameter(decoder, name, toArrayType(memberType(decoder, attributes, u"parameter")));
}

/// Unlike a property, it holds a path of its class.
void common_parameter_ref_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    if (decoder.top().role != Role::Method) decodingError(u"it stands outside a METHOD");
    CIMProperty& parameter = openMethodParameter(decoder, name, kTypeReference);
    CIMString* referenceClass = attributes.getAttributeCIMString("REFERENCECLASS");
    if (!referenceClass) return;
    // The class name goes to two places, the path and the value's reference class. The path gets a
    // copy so that each has a string of its own.
    CIMObjectPath* path = made(newObjectPathWithName(made(copyCIMString(referenceClass))));
    setCIMValue(parameter.value, kTypeReference, path);
    setCIMValueReferenceType(parameter.value, referenceClass);
}

void common_parameter_refarray_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    // The class is noted on the value alone. A single reference can carry a path, but the value of
    // an array is a list, which stays without elements here.
    CIMProperty& parameter = openMethodParameter(decoder, name, arrayOf(kTypeReference));
    setCIMValueReferenceType(parameter.value, attributes.getAttributeCIMString("REFERENCECLASS"));
}

}  // namespace kelvor::cimxml
