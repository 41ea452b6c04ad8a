#include "decode/element_rules.h"

namespace kelvor::cimxml {
namespace {

// The tables are searched from the top, so the frequent elements come first.
// clang-format off
constexpr ElementRule kCommonRules[] = {
    // element                start rule                            end rule, text rule
    {"VALUE",                 nullptr,                              nullptr, common_value_endhandler},
    {"QUALIFIER",             common_qualifier_element,             common_qualifier_endhandler},
    {"PROPERTY",              common_property_element,              common_property_endhandler},
    {"VALUE.ARRAY",           common_value_array_element,           common_value_array_endhandler},
    {"PROPERTY.ARRAY",        common_property_array_element,        common_property_endhandler},
    {"PROPERTY.REFERENCE",    common_property_reference_element},
    {"NAMESPACE",             common_namespace_element},
    {"KEYBINDING",            common_keybinding_element},
    {"KEYVALUE",              common_keyvalue_element,              nullptr, common_keyvalue_pcdata},
    {"INSTANCENAME",          common_instancename_element,          common_objectpath_endhandler},
    {"CLASSNAME",             common_classname_element},
    {"HOST",                  nullptr,                              nullptr, common_host_endhandler},
    {"INSTANCE",              common_instance_element,              common_instance_endhandler},
    {"CLASS",                 common_class_element,                 common_class_endhandler},
    {"VALUE.REFERENCE",       common_value_reference_element,       common_value_reference_endhandler},
    {"VALUE.REFARRAY",        common_value_refarray_element,        common_value_refarray_endhandler},
    {"VALUE.NULL",            common_value_null_element},
    {"VALUE.NAMEDINSTANCE",   common_value_namedinstance_element,   common_value_namedinstance_endhandler},
    {"METHOD",                common_method_element},
    {"PARAMETER",             common_parameter_element},
    {"PARAMETER.ARRAY",       common_parameter_array_element},
    {"PARAMETER.REFERENCE",   common_parameter_ref_element},
    {"PARAMETER.REFARRAY",    common_parameter_refarray_element},
    {"QUALIFIER.DECLARATION", common_qualifier_declaration_element, common_qualifier_declaration_endhandler},
    {"SCOPE",                 common_scope_element},
};

constexpr ElementRule kRequestRules[] = {
    {"IPARAMVALUE",   reqmsg_iparamvalue_element},
    {"EXPPARAMVALUE", reqmsg_iparamvalue_element},
    {"PARAMVALUE",    reqmsg_paramvalue_element},
    {"MULTIREQ",      common_multiple_element},
    {"MULTIEXPREQ",   common_multiple_element},
    {.name = "MESSAGE",       .start = common_message_element,       .addressesAnswer = true},
    {.name = "IMETHODCALL",   .start = reqmsg_imethodcall_element,   .addressesAnswer = true},
    {.name = "METHODCALL",    .start = reqmsg_methodcall_element,    .addressesAnswer = true},
    {.name = "EXPMETHODCALL", .start = reqmsg_expmethodcall_element, .addressesAnswer = true},
};

constexpr ElementRule kResponseRules[] = {
    {"OBJECTPATH",                common_objectpath_element,          common_objectpath_endhandler},
    {"VALUE.OBJECTWITHPATH",      common_value_namedinstance_element, common_value_namedinstance_endhandler},
    {"VALUE.OBJECTWITHLOCALPATH", common_value_namedinstance_element, common_value_namedinstance_endhandler},
    {"MESSAGE",                   common_message_element},
    {"METHODRESPONSE",            rspmsg_methodresponse_element},
    {"ERROR",                     rspmsg_error_element},
    {"IRETURNVALUE",              rspmsg_returnvalue_element},
    {"RETURNVALUE",               rspmsg_returnvalue_element},
    {"PARAMVALUE",                rspmsg_paramvalue_element},
    {"MULTIRSP",                  common_multiple_element},
    {"MULTIEXPRSP",               common_multiple_element},
};
// clang-format on

}  // namespace

std::span<const ElementRule> commonRules() {
    return kCommonRules;
}

std::span<const ElementRule> requestRules() {
    return kRequestRules;
}

std::span<const ElementRule> responseRules() {
    return kResponseRules;
}

}  // namespace kelvor::cimxml
