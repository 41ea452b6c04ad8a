// CIM-XML as a standard peer writes it. Texts go in as they are: see escaped().
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvor::test::xml {

// Appends from left to right whatever std::string can append, so literals, strings and views mix
// freely.
template <typename... Parts>
std::string join(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

// Works byte by byte, which leaves UTF-8 intact, since the bytes of a longer sequence are never
// ASCII. Quotes stay as they are, so the result suits content, but an attribute written here
// between apostrophes must not contain one. Apply it once: a second pass would escape the
// ampersands of the first.
inline std::string escaped(std::string_view text) {
    std::string result;
    for (const char byte : text) {
        switch (byte) {
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '&': result += "&amp;"; break;
            default: result += byte;
        }
    }
    return result;
}

/// <name attributes>content</name>
inline std::string element(std::string_view name, std::string_view attributes,
                           std::string_view content = "") {
    // The space is written only when attributes follow. Empty content still gives an opening and a
    // closing tag, not the short form of an empty element.
    return join("<", name, attributes.empty() ? "" : " ", attributes, ">", content, "</", name, ">");
}

/// The same with the one attribute NAME.
inline std::string named(std::string_view elementName, std::string_view name, std::string_view content = "") {
    return element(elementName, join("NAME='", name, "'"), content);
}

// ---- Values and objects

inline std::string value(std::string_view text) {
    return element("VALUE", "", text);
}

inline std::string className(std::string_view name) {
    return named("CLASSNAME", name);
}

/// With one key, a string.
inline std::string instanceName(std::string_view ofClass, std::string_view key, std::string_view text) {
    return element("INSTANCENAME", join("CLASSNAME='", ofClass, "'"),
                   named("KEYBINDING", key, element("KEYVALUE", "VALUETYPE='string'", text)));
}

inline std::string qualifier(std::string_view name, std::string_view type, std::string_view text) {
    return element("QUALIFIER", join("NAME='", name, "' TYPE='", type, "'"), value(text));
}

inline std::string property(std::string_view name, std::string_view type, std::string_view text) {
    return element("PROPERTY", join("NAME='", name, "' TYPE='", type, "'"), value(text));
}

// The type goes into PARAMTYPE here, where property() and qualifier() use TYPE.
inline std::string paramValue(std::string_view name, std::string_view type, std::string_view text) {
    return element("PARAMVALUE", join("NAME='", name, "' PARAMTYPE='", type, "'"), value(text));
}

inline std::string instance(std::string_view ofClass, std::string_view properties = "") {
    return element("INSTANCE", join("CLASSNAME='", ofClass, "'"), properties);
}

inline std::string cimClass(std::string_view name, std::string_view members) {
    return named("CLASS", name, members);
}

inline std::string localNamespacePath(std::string_view nameSpace) {
    std::string components;
    // For root/cimv2 the first turn finds the slash at 4 and takes root; the second starts at 5,
    // finds none, and takes the rest, as substr clips the huge length. The test on end then stops
    // the loop. An empty name still gives one NAMESPACE, with an empty NAME.
    for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
        end = nameSpace.find('/', start);
        components += named("NAMESPACE", nameSpace.substr(start, end - start));
    }
    return element("LOCALNAMESPACEPATH", "", components);
}

// ---- Messages

inline constexpr std::string_view kUsualId = "42";

inline std::string message(std::string_view content, std::string_view id = kUsualId) {
    return "<?xml version='1.0' encoding='utf-8'?>" +
           element("CIM", "CIMVERSION='2.0' DTDVERSION='2.0'",
                   element("MESSAGE", join("ID='", id, "' PROTOCOLVERSION='1.0'"), content));
}

// Results of several calls can be put together to form the parameters of request().
inline std::string parameter(std::string_view name, std::string_view content) {
    return named("IPARAMVALUE", name, content);
}

/// Of an intrinsic operation, with its parameters written out.
inline std::string request(std::string_view operation, std::string_view parameters = "",
                           std::string_view nameSpace = "root/cimv2", std::string_view id = kUsualId) {
    // The namespace path has to come before the parameters inside the call.
    return message(element("SIMPLEREQ", "",
                           named("IMETHODCALL", operation, join(localNamespacePath(nameSpace), parameters))),
                   id);
}

/// The name and the content of each parameter.
using Parameters = std::vector<std::pair<std::string, std::string>>;

/// The same from a list.
inline std::string intrinsicCall(std::string_view operation, std::string_view nameSpace,
                                 const Parameters& parameters, std::string_view id = kUsualId) {
    std::string written;
    for (const auto& [name, content] : parameters) written += parameter(name, content);
    // request() takes the parameters before the namespace, the reverse of the order here. Both are
    // text, so swapping them would compile and put each in the other's place.
    return request(operation, written, nameSpace, id);
}

/// The target is a CLASSNAME or an INSTANCENAME.
inline std::string methodCall(std::string_view method, std::string_view nameSpace, std::string_view target,
                              std::string_view paramValues, std::string_view id = kUsualId) {
    // Only the name is chosen, as element() writes both tags from it. Any target that does not
    // start as a CLASSNAME counts as an instance.
    const char* kind = target.starts_with("<CLASSNAME") ? "LOCALCLASSPATH" : "LOCALINSTANCEPATH";
    const std::string path = element(kind, "", join(localNamespacePath(nameSpace), target));
    return message(element("SIMPLEREQ", "", named("METHODCALL", method, join(path, paramValues))), id);
}

}  // namespace kelvor::test::xml
