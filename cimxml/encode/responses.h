// Whole answers: the CIM header lines, an empty line, and the document around the response element.
#pragma once

#include <new>
#include <string_view>

#include "encode/xml_writer.h"
#include "protocol/vocabulary.h"

namespace kelvor::cimxml {

/// What an answer echoes of its request.
struct ResponseHead {
    const CIMString* messageId = nullptr;  ///< NULL gets one made.
    std::u16string_view name = u"Unknown";
    CallKind kind = CallKind::Intrinsic;
};

/// All that comes before the content of the response element, and all that comes after it.
void cimxml_initResponse(XmlWriter& xml, const ResponseHead& head);
void cimxml_endResponse(XmlWriter& xml, const ResponseHead& head);

/// Starts the record afresh with an answer whose content writeContent(XmlWriter&) writes.
/// Throws std::bad_alloc when the answer did not fit into memory.
template <typename WriteContent>
void cim_simplersp_toxml(PoolString& record, const ResponseHead& head, WriteContent&& writeContent) {
    XmlWriter xml(record, "cim_simplersp_toxml");
    cimxml_initResponse(xml, head);
    writeContent(xml);
    cimxml_endResponse(xml, head);
    if (xml.failed()) throw std::bad_alloc();
}

/// The same with an ERROR. NULL is a CIM_ERR_FAILED without a description.
void cimxml_encode_ErrorResponse(PoolString& record, const ResponseHead& head, const ReturnCode* error);

/// The RETURNVALUE of an extrinsic method. It cannot hold an array, and stays empty for one.
void cim_returnvalue_toxml(XmlWriter& xml, const CIMValue& value);

}  // namespace kelvor::cimxml
