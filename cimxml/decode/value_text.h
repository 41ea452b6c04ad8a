#pragma once

#include <string_view>

#include "cimapi.h"

namespace kelvor::cimxml {

/// A new value from the text of a VALUE or a KEYVALUE.
///
/// Strings and characters are taken as they stand; the other types may have white space around them.
/// Numbers are decimal or begin with "0x". A string is never null: no text is "". Another value is
/// null when there is no text, for a boolean
/// that is neither "true" nor "false", and for a type that has no text form. What is no number, or
/// does not fit the type, is a decodingError.
CIMValue* valueFromText(CIMType type, std::string_view text);

}  // namespace kelvor::cimxml
