// What each element of CIM-XML does to the decoder. element_rules.cpp has the tables; the rules are
// in the four files named below.
#pragma once

#include <span>

#include "decode/decoder.h"

namespace kelvor::cimxml {

/// Values, paths and objects: all that an embedded object can hold.
std::span<const ElementRule> commonRules();
std::span<const ElementRule> requestRules();
std::span<const ElementRule> responseRules();

using StartRule = void(Decoder& decoder, const Attributes& attributes);
using EndRule = void(Decoder& decoder, const CIMXMLStackItem& item);
using TextRule = void(Decoder& decoder, std::string_view text);

// ---- message_rules.cpp

StartRule common_message_element, common_multiple_element;
StartRule reqmsg_imethodcall_element, reqmsg_methodcall_element, reqmsg_expmethodcall_element;
StartRule reqmsg_iparamvalue_element, reqmsg_paramvalue_element;
StartRule rspmsg_methodresponse_element, rspmsg_error_element;
StartRule rspmsg_returnvalue_element, rspmsg_paramvalue_element;

// ---- value_rules.cpp

StartRule common_value_null_element, common_value_array_element, common_value_refarray_element;
TextRule common_value_endhandler;
EndRule common_value_array_endhandler, common_value_refarray_endhandler;

/// Gives the value to the holder when that has one of the roles; else it is misplaced, and dropped.
void placeValue(CIMXMLStackItem& holder, std::initializer_list<Role> roles, CIMValue* value);

/// The type of that name; a decodingError for one that no value can have.
CIMType declaredType(std::string_view name);
/// What the attribute EmbeddedObject announces: a class for "object", else an instance.
std::optional<CIMType> embeddedType(const Attributes& attributes);

// ---- path_rules.cpp

StartRule common_namespace_element, common_classname_element, common_instancename_element;
StartRule common_keybinding_element, common_keyvalue_element;
StartRule common_value_reference_element, common_objectpath_element, common_value_namedinstance_element;
TextRule common_host_endhandler, common_keyvalue_pcdata;
EndRule common_value_reference_endhandler, common_objectpath_endhandler,
    common_value_namedinstance_endhandler;

// ---- schema_rules.cpp

StartRule common_qualifier_declaration_element, common_scope_element, common_qualifier_element;
StartRule common_class_element, common_instance_element;
StartRule common_property_element, common_property_array_element, common_property_reference_element;
StartRule common_method_element, common_parameter_element, common_parameter_array_element;
StartRule common_parameter_ref_element, common_parameter_refarray_element;
EndRule common_qualifier_declaration_endhandler, common_qualifier_endhandler;
EndRule common_class_endhandler, common_instance_endhandler, common_property_endhandler;

/// addTo for the lists of a message.
template <typename T>
void addTo(OwnedList<T>& list, T* element) {
    CIMList* head = list.release();
    const ScopeGuard keep([&] { list.reset(head); });
    addTo(head, element);
}

}  // namespace kelvor::cimxml
