#pragma once

#include <string_view>

#include "cimapi.h"

namespace kelvor::cimxml {

/// A new value from the text of a VALUE or a KEYVALUE.
///
/// Strings and characters are taken as they stand; the other types may have white space around them.
/// Numbers are decimal or begin with "0x". A string is never null: no text is "". Another value is
/// null when there is no text, and for a type that has no text form. What does not fit the type throws
/// UnfitValue: a text that is no number or out of its range, a boolean that is neither "true" nor
/// "false", a char16 of more than one character, a date-time that is not of 25 characters with its
/// point and its sign.
CIMValue* valueFromText(CIMType type, std::string_view text);

}  // namespace kelvor::cimxml
