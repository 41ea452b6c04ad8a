// Objects that travel as CIM-XML text, above all those within the string value of another object.
// These functions throw std::bad_alloc.
#pragma once

#include <string_view>

#include "decode/decoder.h"

namespace kelvor::cimxml {

/// The instance or the class in the text, whichever it is, in the namespace of the message's target.
/// Without text it is a null value of the announced type, and anything else is a decodingError.
CIMValue* getEmbeddedObjectValue(Decoder& decoder, CIMType announced, std::string_view text);

/// An INSTANCE, a CLASS, and an INSTANCENAME or a VALUE.REFERENCE, each on its own. They answer
/// nothing, and log why, for any other text.
OwnedInstance cimxmlParseInstance(std::string_view text);
OwnedClass cimxmlParseClass(std::string_view text);
OwnedPath cimxmlParseObjectPath(std::string_view text);

}  // namespace kelvor::cimxml
