// The frame of every message, and the elements of requests. A request must not go out with less
// than it was given, so these writers answer false when a name or a value that is not null could
// not be written; what is in the pool is then of no use.
#pragma once

#include <string_view>

#include "encode/xml_writer.h"
#include "protocol/vocabulary.h"

namespace kelvor::cimxml {

/// The XML declaration and the start tags of CIM and MESSAGE. Without an ID it makes one.
void cim_prolog_toxml(XmlWriter& xml, const CIMString* messageId);
void cim_endtags_toxml(XmlWriter& xml);

/// SIMPLEREQ with an IMETHODCALL. Only the namespace of the target is written. The name of each
/// parameter decides its form, and "QualifierDeclaration" stands for the declaration.
bool cim_imethodcall_toxml(XmlWriter& xml, std::u16string_view name, const CIMObjectPath& target,
                           const CIMList* parameters, const CIMQualifierType* declaration);

/// SIMPLEREQ with a METHODCALL.
bool cim_methodcall_toxml(XmlWriter& xml, std::u16string_view name, const CIMObjectPath& target,
                          const CIMList* parameters);

/// SIMPLEEXPREQ with an EXPMETHODCALL, whose one parameter is an instance.
bool cim_simpleexpreq_toxml(XmlWriter& xml, std::u16string_view name, std::u16string_view parameterName,
                            const CIMInstance& instance);

/// An argument of a method, or an output parameter in its response.
bool cim_paramvalue_toxml(XmlWriter& xml, const CIMProperty& parameter);

}  // namespace kelvor::cimxml
