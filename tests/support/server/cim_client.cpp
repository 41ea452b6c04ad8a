#include "support/server/cim_client.h"

#include <stdexcept>

namespace kelvor::test {

int CimAnswer::code() const {
    constexpr std::string_view kError = "<ERROR CODE=\"";
    if (status() != 200) return kNoAnswer;
    const size_t error = body.find(kError);
    return error == std::string::npos ? 0 : std::stoi(body.substr(error + kError.size(), 2));
}

const CimAnswer& CimAnswer::orThrow() const {
    if (code() != 0) throw std::runtime_error("the request failed: " + head + body);
    return *this;
}

CimAnswer CimClient::createNamespace() {
    return call(
        "CreateInstance",
        {{"NewInstance", xml::instance("CIM_Namespace", xml::property("Name", "string", nameSpace_))}});
}

CimAnswer CimClient::define(const std::string& element) {
    if (element.find("<QUALIFIER.DECLARATION") == std::string::npos)
        return call("CreateClass", {{"NewClass", element}});
    return call("SetQualifier", {{"QualifierDeclaration", element}});
}

}  // namespace kelvor::test
