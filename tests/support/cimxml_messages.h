// CIM-XML messages as a standard peer writes them, put together from pieces of text.
#pragma once

#include <string>
#include <string_view>

namespace kelvor::test {

/// <name attributes>content</name>
inline std::string xmlElement(const std::string& name, const std::string& attributes,
                              const std::string& content = "") {
    return "<" + name + (attributes.empty() ? "" : " ") + attributes + ">" + content + "</" + name + ">";
}

/// The same with the one attribute NAME.
inline std::string namedElement(const std::string& element, const std::string& name,
                                const std::string& content = "") {
    return xmlElement(element, "NAME='" + name + "'", content);
}

// For element content only: quotes stay as they are, and an apostrophe would end the attribute
// that namedElement writes. Working by bytes suits UTF-8, where no part of a longer character
// equals one of the three signs.
inline std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        switch (byte) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            default: escaped += byte;
        }
    }
    return escaped;
}

/// The text must be escaped already.
inline std::string valueElement(const std::string& text) {
    return xmlElement("VALUE", "", text);
}

// Writes one NAMESPACE element for each part of the name between slashes; an empty name still
// gives one, with nothing in it.
inline std::string localNamespacePath(std::string_view nameSpace) {
    std::string components;
    // For root/cimv2, end is 4 and then npos, so the parts start at 0 and 5. The last length is
    // far too large, but substr cuts it at the end of the text.
    for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
        end = nameSpace.find('/', start);
        components += namedElement("NAMESPACE", std::string(nameSpace.substr(start, end - start)));
    }
    return xmlElement("LOCALNAMESPACEPATH", "", components);
}

inline std::string cimMessage(const std::string& content, const std::string& id = "42") {
    return "<?xml version='1.0' encoding='utf-8'?>" +
           xmlElement("CIM", "CIMVERSION='2.0' DTDVERSION='2.0'",
                      xmlElement("MESSAGE", "ID='" + id + "' PROTOCOLVERSION='1.0'", content));
}

// The content goes in unchanged, so it is an element, such as one from valueElement, and escaped
// already.
inline std::string iparam(const std::string& name, const std::string& content) {
    return namedElement("IPARAMVALUE", name, content);
}

// The namespace path stands before the parameters, which are results of iparam joined together;
// without them the call holds the path alone.
inline std::string intrinsicRequest(const std::string& operation, const std::string& parameters = "",
                                    std::string_view nameSpace = "root/cimv2", const std::string& id = "42") {
    return cimMessage(
        xmlElement("SIMPLEREQ", "",
                   namedElement("IMETHODCALL", operation, localNamespacePath(nameSpace) + parameters)),
        id);
}

}  // namespace kelvor::test
