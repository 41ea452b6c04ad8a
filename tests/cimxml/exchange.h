// Sending the codec a request and reading its answer without the codec's help.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "support/cimxml/cim_xml.h"
#include "support/cimxml/echo_manager.h"

namespace kelvor::test {

struct Answer {
    /// Checks that the document is valid.
    explicit Answer(const std::string& text);

    /// An attribute of the first element of that name, as a parser reads it; "-" without it.
    std::string attribute(const std::string& element, const std::string& name) const;
    /// The code and the description of the ERROR; empty without one.
    std::string error() const;
    /// What the response element holds, as it was written but without the line feeds after tags.
    std::string content() const;

    std::string header;
    std::string document;
};

/// A test with an EchoManager.
class Exchange : public testing::Test {
protected:
    Answer ask(const std::string& body) { return Answer(manager.ask(body)); }
    Answer call(const std::string& operation, const std::string& parameters = "") {
        return ask(xml::request(operation, parameters));
    }
    /// The calls that reached the table since this was last asked.
    std::string takeCalls();

    EchoManager& manager = EchoManager::fresh();
};

/// The elements, attributes and texts of a piece of XML, in a form in which two spellings of the same
/// objects are equal.
std::string outlineOf(const std::string& xml);

// ---- Pieces of requests

using xml::className;
using xml::instance;

inline std::string key(const std::string& name, const std::string& type, const std::string& text) {
    return xml::named("KEYBINDING", name, xml::element("KEYVALUE", "TYPE='" + type + "'", text));
}

inline std::string instanceName(const std::string& name, const std::string& keys) {
    return xml::element("INSTANCENAME", "CLASSNAME='" + name + "'", keys);
}

inline std::string reference(const std::string& path) {
    return xml::element("VALUE.REFERENCE", "", path);
}

inline std::string array(const std::string& values) {
    return xml::element("VALUE.ARRAY", "", values);
}

inline std::string property(const std::string& type, const std::string& content,
                            const std::string& more = "") {
    return xml::element(content.starts_with("<VALUE.ARRAY") ? "PROPERTY.ARRAY" : "PROPERTY",
                        "NAME='P' TYPE='" + type + "' " + more, content);
}

inline std::string embedding(const std::string& object) {
    return property("string", xml::value(xml::escaped(object)), "EmbeddedObject='object'");
}

inline const std::string kThingName = instanceName("Thing", key("Id", "uint32", "7"));

inline std::string methodRequest(const std::string& method, const std::string& parameters) {
    return xml::methodCall(method, "root/cimv2", kThingName, parameters);
}

inline std::string exportRequest(const std::string& method, const std::string& parameters) {
    return xml::message(xml::element("SIMPLEEXPREQ", "", xml::named("EXPMETHODCALL", method, parameters)));
}

}  // namespace kelvor::test
