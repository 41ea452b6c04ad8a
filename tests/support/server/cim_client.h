#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/cimxml/cim_xml.h"
#include "support/server/http_connection.h"
#include "support/server/xml_element.h"

namespace kelvor::test {

struct CimAnswer : HttpMessage {
    static constexpr int kNoAnswer = -1;

    /// 0, the CODE of the ERROR, or kNoAnswer for any status but 200.
    int code() const;
    /// Throws unless the code is 0.
    const CimAnswer& orThrow() const;
    /// The same, and then reads the document.
    XmlElement xml() const { return XmlElement::parse(orThrow().body); }
};

/// Calls operations in one namespace, on one connection.
class CimClient {
public:
    CimClient(int port, std::string nameSpace) : connection_(port), nameSpace_(std::move(nameSpace)) {}

    CimAnswer send(std::string_view document) { return {connection_.exchange(httpPost(document))}; }
    CimAnswer call(std::string_view operation, const xml::Parameters& parameters = {}) {
        return send(xml::intrinsicCall(operation, nameSpace_, parameters));
    }
    /// The target is a CLASSNAME or an INSTANCENAME.
    CimAnswer invoke(std::string_view method, std::string_view target, std::string_view paramValues = "") {
        return send(xml::methodCall(method, nameSpace_, target, paramValues));
    }

    /// Its own.
    CimAnswer createNamespace();
    /// Stores a QUALIFIER.DECLARATION or a CLASS.
    CimAnswer define(const std::string& element);

private:
    HttpConnection connection_;
    std::string nameSpace_;
};

}  // namespace kelvor::test
