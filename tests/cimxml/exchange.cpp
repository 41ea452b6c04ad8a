#include "exchange.h"

#include <expat.h>

#include <map>
#include <utility>
#include <vector>

#include "support/cimxml/dmtf_data.h"

namespace kelvor::test {
namespace {

struct Node {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  ///< Before the first child.
    size_t depth;
};

/// The elements in document order.
std::vector<Node> nodesOf(const std::string& xml) {
    struct Reading {
        std::vector<Node> nodes;
        size_t depth = 0;
    } reading;
    const Owned<XML_ParserStruct, XML_ParserFree> parser(XML_ParserCreate(nullptr));
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const char* name, const char** pairs) {
            auto& state = *static_cast<Reading*>(data);
            state.nodes.push_back({name, {}, "", ++state.depth});
            for (; *pairs; pairs += 2) state.nodes.back().attributes[pairs[0]] = pairs[1];
        },
        [](void* data, const char*) { --static_cast<Reading*>(data)->depth; });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const char* text, int length) {
        auto& state = *static_cast<Reading*>(data);
        if (state.nodes.back().depth == state.depth) state.nodes.back().text.append(text, length);
    });
    EXPECT_EQ(XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE), XML_STATUS_OK)
        << xml;
    return std::move(reading.nodes);
}

bool saysNothing(const std::string& attribute, const std::string& value) {
    if (attribute == "ARRAYSIZE" || attribute == "EmbeddedObject" || attribute == "VALUETYPE") return true;
    const bool trueByDefault = attribute == "OVERRIDABLE" || attribute == "TOSUBCLASS";
    return value == (trueByDefault ? "true" : "false");
}

}  // namespace

Answer::Answer(const std::string& text) {
    const size_t headerEnd = text.find("\r\n\r\n");
    header = text.substr(0, headerEnd + 2);
    document = text.substr(headerEnd + 4);
    EXPECT_EQ(cimXmlProblems(document), "") << document;
}

std::string Answer::attribute(const std::string& element, const std::string& name) const {
    for (const Node& node : nodesOf(document)) {
        if (node.name == element) return node.attributes.contains(name) ? node.attributes.at(name) : "-";
    }
    return "-";
}

std::string Answer::error() const {
    const std::string code = attribute("ERROR", "CODE");
    return code == "-" ? "" : code + " " + attribute("ERROR", "DESCRIPTION");
}

std::string Answer::content() const {
    const size_t start = document.find(">\n", document.find("METHODRESPONSE")) + 2;
    const size_t end = document.rfind("</", document.rfind("METHODRESPONSE"));
    std::string text;
    for (size_t at = start; at < end; ++at) {
        const bool layout = document[at] == '\n' && document[at - 1] == '>' && !text.ends_with("<VALUE>");
        if (!layout) text += document[at];
    }
    return text;
}

std::string Exchange::takeCalls() {
    std::string text;
    for (const std::string& noted : std::exchange(manager.calls, {})) text += noted;
    return text;
}

std::string outlineOf(const std::string& xml) {
    std::string outline;
    for (const Node& node : nodesOf(xml::element("ALL", "", xml))) {
        const bool hasText = node.name == "VALUE" || node.name == "KEYVALUE" || node.name == "HOST";
        if (node.name == "VALUE" && node.text.empty()) continue;
        outline += std::string(node.depth, ' ') + node.name;
        for (const auto& [name, value] : node.attributes) {
            if (!saysNothing(name, value)) outline.append(" ").append(name).append("=").append(value);
        }
        if (hasText)
            outline += " " + (node.text == "TRUE" ? "true" : node.text == "FALSE" ? "false" : node.text);
        outline += '\n';
    }
    return outline;
}

}  // namespace kelvor::test
