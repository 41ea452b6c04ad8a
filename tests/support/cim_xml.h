// CIM-XML as a standard client writes it. Nothing is escaped: the texts go in as they are.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvor::test::xml {

// Takes whatever std::string can append, so literals, strings and views mix freely, and appends
// them from left to right.
template <typename... Parts>
std::string join(const Parts&... parts) {
    std::string text;
    (text.append(parts), ...);
    return text;
}

inline std::string value(std::string_view text) {
    return join("<VALUE>", text, "</VALUE>");
}

inline std::string className(std::string_view name) {
    return join("<CLASSNAME NAME=\"", name, "\"/>");
}

/// With one key, a string.
inline std::string instanceName(std::string_view ofClass, std::string_view key, std::string_view text) {
    return join("<INSTANCENAME CLASSNAME=\"", ofClass, "\"><KEYBINDING NAME=\"", key,
                "\"><KEYVALUE VALUETYPE=\"string\">", text, "</KEYVALUE></KEYBINDING></INSTANCENAME>");
}

inline std::string qualifier(std::string_view name, std::string_view type, std::string_view text) {
    return join("<QUALIFIER NAME=\"", name, "\" TYPE=\"", type, "\">", value(text), "</QUALIFIER>");
}

inline std::string property(std::string_view name, std::string_view type, std::string_view text) {
    return join("<PROPERTY NAME=\"", name, "\" TYPE=\"", type, "\">", value(text), "</PROPERTY>");
}

// Differs from property() in more than the element's name: the type goes into PARAMTYPE, not TYPE.
inline std::string paramValue(std::string_view name, std::string_view type, std::string_view text) {
    return join("<PARAMVALUE NAME=\"", name, "\" PARAMTYPE=\"", type, "\">", value(text), "</PARAMVALUE>");
}

// The properties are XML already, such as the results of several property() calls put together;
// plain text would need property() first.
inline std::string instance(std::string_view ofClass, std::string_view properties) {
    return join("<INSTANCE CLASSNAME=\"", ofClass, "\">", properties, "</INSTANCE>");
}

inline std::string cimClass(std::string_view name, std::string_view members) {
    return join("<CLASS NAME=\"", name, "\">", members, "</CLASS>");
}

inline std::string localNamespacePath(std::string_view nameSpace) {
    // The first NAMESPACE is opened before the loop and the last one closed after it; each slash
    // between them closes one and opens the next. So root/cimv2 gives two elements, root and
    // cimv2, and an empty name gives one element with an empty NAME.
    std::string path = "<LOCALNAMESPACEPATH><NAMESPACE NAME=\"";
    for (const char& unit : nameSpace)
        path += unit == '/' ? "\"/><NAMESPACE NAME=\"" : std::string_view(&unit, 1);
    return path + "\"/></LOCALNAMESPACEPATH>";
}

inline std::string message(std::string_view content, std::string_view id = "1") {
    return join(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\"><MESSAGE "
        "ID=\"",
        id, "\" PROTOCOLVERSION=\"1.0\">", content, "</MESSAGE></CIM>");
}

/// The name and the content of each IPARAMVALUE.
using Parameters = std::vector<std::pair<std::string, std::string>>;

inline std::string intrinsicCall(std::string_view operation, std::string_view nameSpace,
                                 const Parameters& parameters, std::string_view id = "1") {
    // The call stays open here: the namespace path comes first, the parameters follow in the order
    // of the list, and the closing tags are added with the message around them.
    std::string call =
        join("<SIMPLEREQ><IMETHODCALL NAME=\"", operation, "\">", localNamespacePath(nameSpace));
    for (const auto& [name, content] : parameters)
        call += join("<IPARAMVALUE NAME=\"", name, "\">", content, "</IPARAMVALUE>");
    return message(call + "</IMETHODCALL></SIMPLEREQ>", id);
}

/// The target is a CLASSNAME or an INSTANCENAME.
inline std::string methodCall(std::string_view method, std::string_view nameSpace, std::string_view target,
                              std::string_view paramValues) {
    // The closing bracket is part of the text, so the same pointer completes both the opening and
    // the closing tag. A target that does not start as a CLASSNAME is treated as an instance,
    // whatever it holds.
    const char* path = target.starts_with("<CLASSNAME") ? "LOCALCLASSPATH>" : "LOCALINSTANCEPATH>";
    return message(join("<SIMPLEREQ><METHODCALL NAME=\"", method, "\"><", path, localNamespacePath(nameSpace),
                        target, "</", path, paramValues, "</METHODCALL></SIMPLEREQ>"));
}

}  // namespace kelvor::test::xml
