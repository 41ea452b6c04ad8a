// Any body must get a valid answer, and whatever it brought in must go out as a valid answer too.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/cimxml/cim_xml.h"
#include "support/cimxml/dmtf_data.h"
#include "support/cimxml/echo_manager.h"

using namespace kelvor::test;

namespace {

void checkAnswer(EchoManager& manager, const std::string& body) {
    const std::string answer = manager.ask(body);
    const std::string problems = cimXmlProblems(std::string_view(answer).substr(answer.find("\r\n\r\n") + 4));
    const bool refusedYetServed = answer.find("\n<ERROR ") != std::string::npos && !manager.calls.empty();
    if (problems.empty() && !refusedYetServed) return;
    std::fprintf(stderr, "%s\n%s\n", problems.c_str(), answer.c_str());
    std::abort();
}

/// The request that reads back what a call gave to the manager; empty when it gave nothing.
std::string requestForEcho(const std::string& call) {
    const std::string thing = xml::parameter("InstanceName", "<INSTANCENAME CLASSNAME='Thing'/>");
    if (call.starts_with("SetQualifierType(")) return xml::request("EnumerateQualifiers");
    if (call.starts_with("CreateClass(")) return xml::request("EnumerateClasses");
    if (call.starts_with("CreateInstance(")) return xml::request("GetInstance", thing);
    if (call.starts_with("SetProperty("))
        return xml::request("GetProperty", thing + xml::parameter("PropertyName", xml::value("P")));
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EchoManager& manager = EchoManager::fresh();
    checkAnswer(manager, std::string(data, data + size));
    const std::string echo = manager.calls.empty() ? "" : requestForEcho(manager.calls.front());
    if (!echo.empty()) checkAnswer(manager, echo);
    return 0;
}
