// The elements that make up object paths. They fill the innermost open path or, outside any
// parameter, the target of the call.
#include "decode/element_rules.h"
#include "decode/value_text.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

/// Far beyond any real namespace. The name so far is copied for each component that is added.
constexpr size_t kMaxNameSpaceLength = 1024;

CIMObjectPath* newEmptyPath() {
    return made(newObjectPath(nullptr, nullptr, nullptr, nullptr, nullptr));
}

/// NULL where no path is being read. A target begins with its namespace.
CIMObjectPath* openPath(Decoder& decoder) {
    const CIMXMLStackItem& top = decoder.top();
    if (top.is({Role::Path, Role::PathOfObject})) return &top.as<CIMObjectPath>();
    if (top.role != Role::None) return nullptr;
    if (!decoder.message.target) decodingError();
    return decoder.message.target.get();
}

/// The first name counts.
void nameOpenPath(Decoder& decoder, std::string_view className) {
    CIMObjectPath* path = openPath(decoder);
    if (path && !path->className) path->className = stringFromText(className);
}

bool takesValues(const CIMXMLStackItem& item) {
    return item.is({Role::Parameter, Role::ReturnValue});
}

/// An INSTANCENAME may give the value of its class's one key without the key's name, which only the
/// class knows. That form is not served: a client that names the key is.
void refuseKeyWithoutName(const Decoder& decoder, std::u16string_view element) {
    if (decoder.parentElement() != "INSTANCENAME") return;
    refuse(u"An INSTANCENAME that holds a " + std::u16string(element) +
               u" outside a KEYBINDING is not served: name the key in a KEYBINDING",
           CIM_ERR_INVALID_PARAMETER);
}

CIMObjectPath* finishedPath(const CIMXMLStackItem& item) {
    CIMObjectPath* path = &item.as<CIMObjectPath>();
    if (viewOf(path->className).empty()) decodingError();
    return path;
}

}  // namespace

// ---- The parts of a path

void common_host_endhandler(Decoder& decoder, std::string_view text) {
    if (decoder.stack_isEmpty()) return;
    if (CIMObjectPath* path = openPath(decoder)) setObjectPathHost(path, stringFromText(trimCRLF(text)));
}

void common_namespace_element(Decoder& decoder, const Attributes& attributes) {
    const std::optional<std::string_view> name = attributes.getAttributeValue("NAME");
    if (!name) decodingError();
    if (decoder.stack_isEmpty() && !decoder.message.target) decoder.message.target.reset(newEmptyPath());
    CIMObjectPath* path = openPath(decoder);
    if (!path) return;

    // Stored directly, as a setter would rewrite "root/cimv2/interop" before the name is whole.
    std::u16string joined = path->nameSpace ? std::u16string(viewOf(path->nameSpace)) + u'/' : u"";
    appendConverted(joined, *name, OnMalformed::Replace);
    if (joined.size() > kMaxNameSpaceLength) decodingError();
    setStringMember(&path->nameSpace, made(newCIMString(joined.c_str())), 0);
}

/// As a value of its own it is a string, and null for an empty name.
void common_classname_element(Decoder& decoder, const Attributes& attributes) {
    const std::optional<std::string_view> name = attributes.getAttributeValue("NAME");
    if (!name) decodingError();
    if (!takesValues(decoder.top())) return nameOpenPath(decoder, *name);
    placeValue(decoder.top(), {Role::Parameter, Role::ReturnValue},
               name->empty() ? newCIMValueNULL(kTypeString) : valueFromText(kTypeString, *name));
}

/// As a value of its own it is a reference.
void common_instancename_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view className = attributes.required("CLASSNAME");
    if (!takesValues(decoder.top())) return nameOpenPath(decoder, className);
    decoder.stack_push({Role::Path, made(newObjectPathWithName(stringFromText(className)))});
}

void common_keybinding_element(Decoder& decoder, const Attributes& attributes) {
    CIMString* name = stringFromText(attributes.required("NAME"));
    CIMProperty* key = made(newPropertyKey(name, nullptr, made(newCIMValueEmpty())));
    if (CIMObjectPath* path = openPath(decoder)) addTo(path->keys, key);
    decoder.stack_push({Role::Key, key});
}

/// The VALUETYPE "numeric" names no type, so without TYPE such a key stays a string.
void common_keyvalue_element(Decoder& decoder, const Attributes& attributes) {
    refuseKeyWithoutName(decoder, u"KEYVALUE");
    if (decoder.top().role != Role::Key) decodingError();
    const std::string_view valueType = attributes.getAttributeValue("VALUETYPE").value_or("string");
    decoder.top().type = declaredType(attributes.getAttributeValue("TYPE").value_or(valueType));
}

void common_keyvalue_pcdata(Decoder& decoder, std::string_view text) {
    placeValue(decoder.top(), {Role::Key}, valueFromText(decoder.top().type, text));
}

// ---- What holds a path

void common_objectpath_element(Decoder& decoder, const Attributes& /*attributes*/) {
    decoder.stack_push({Role::Path, newEmptyPath()});
}

void common_objectpath_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    placeValue(decoder.top(), {Role::Parameter, Role::ReturnValue},
               newCIMValue(kTypeReference, finishedPath(item)));
}

void common_value_reference_element(Decoder& decoder, const Attributes& attributes) {
    // Directly within a path it would be a key without a name.
    refuseKeyWithoutName(decoder, u"VALUE.REFERENCE");
    if (decoder.top().is({Role::None, Role::Path, Role::PathOfObject})) decodingError();
    decoder.enterNested();
    common_objectpath_element(decoder, attributes);
}

void common_value_reference_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    decoder.leaveNested();
    placeValue(decoder.top(),
               {Role::Key, Role::Property, Role::Parameter, Role::ReturnValue, Role::ReferenceArray},
               newCIMValue(kTypeReference, finishedPath(item)));
}

void common_value_namedinstance_element(Decoder& decoder, const Attributes& /*attributes*/) {
    decoder.stack_push({Role::PathOfObject, newEmptyPath()});
}

void common_value_namedinstance_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    addTo(decoder.message.objectPaths, finishedPath(item));
}

}  // namespace kelvor::cimxml
