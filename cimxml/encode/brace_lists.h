// String arrays as one text, { "a", "b" }, for callers that keep a qualifier's list in a string.
// These throw std::bad_alloc.
#pragma once

#include <string_view>

#include "encode/xml_writer.h"

namespace kelvor::cimxml {

/// The texts are not escaped, and empty ones are left out. Nothing for NULL, and a string without
/// text for an empty list.
OwnedString strqualifier_arrayvalue_tostring(const CIMList* values);

/// Reads string values up to a piece that is "null". A comma within parentheses separates nothing.
OwnedList<CIMValue> bracelist_tovaluelist(std::string_view text);

/// VALUE.ARRAY when the string holds both braces, else VALUE.
bool strqualifier_value_toxml(XmlWriter& xml, const CIMValue& value);

}  // namespace kelvor::cimxml
