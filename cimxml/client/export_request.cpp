#include "OZMcimxml.h"
#include "client/request_text.h"

using namespace kelvor;
using namespace kelvor::cimxml;

char* CIMXMLencode_exportIndication(const CIMInstance* indication, int bodyOnly) {
    ozmThreadAttach();
    if (!indication) {
        CIM_LOG(kLogError, u"CIMXMLencode_exportIndication - failed; Null parameter.");
        return nullptr;
    }
    const char16_t* failedStep = u"Could not encode the request body.";
    const auto writeCall = [&](XmlWriter& xml) {
        return cim_simpleexpreq_toxml(xml, u"ExportIndication", u"NewIndication", *indication);
    };
    const auto buildHeader = [&](int contentLength) {
        failedStep = u"Could not build the request header.";
        return build_cimexpRequest_header("ExportIndication", contentLength);
    };
    char* request = join_cimmessage(bodyOnly, writeCall, buildHeader);
    if (!request) CIM_LOG(kLogError, u"CIMXMLencode_exportIndication - %ls", failedStep);
    return request;
}
