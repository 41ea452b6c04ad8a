// A message as the decoder leaves it, and the way to get one from a body.
#pragma once

#include <optional>
#include <string_view>

#include "cimapi.h"
#include "protocol/vocabulary.h"

namespace kelvor::cimxml {

/// Owns collector pointers, so it belongs on the stack. A list is NULL until something is added.
struct CIMXMLMessageData {
    CIMXMLMessageKind kind = CIMXMLMessageKind::Unknown;
    OwnedString messageId;

    /// An element could not be decoded: the last error tells why, and only the ID and the name and
    /// kind of the call are to be trusted.
    bool faulty = false;

    /// The paths that came with objects, as in VALUE.NAMEDINSTANCE, in their order.
    OwnedList<CIMObjectPath> objectPaths;

    // Of a request

    OwnedMethod method;  ///< The name of the call, and a property for each of its parameters.
    CallKind callKind = CallKind::Intrinsic;
    OwnedPath target;  ///< Its class is kPlaceholderClass unless the call names one.
    OwnedQualifierType qualifierType;
    /// The properties of a class whose qualifier EmbeddedObject or EmbeddedInstance the decoder made from
    /// their attribute EmbeddedObject alone: the class holds them.
    gc::Vector<const CIMProperty*> announcedEmbedded;

    // Of a response

    OwnedString responseMethodName;  ///< Of a METHODRESPONSE.
    OwnedReturnCode error;
    OwnedList<CIMValue> returnValues;
    OwnedList<CIMQualifierType> qualifierTypes;
    OwnedList<CIMProperty> outParameters;
};

/// Both go by the names of elements, never by text, and do not need a body that is well formed.
CIMXMLMessageKind cimxml_getMessageKind(std::string_view body);
bool cimxml_isMultiRequest(std::string_view body);

/// Nothing when the body is no CIM-XML message or is not well formed, which stores a last error only
/// in the first case. Throws std::bad_alloc.
std::optional<CIMXMLMessageData> cimxmlParseMessage(std::string_view body);

}  // namespace kelvor::cimxml
