/*
 * Runs kelvord as a child process in a temporary folder and fills its repository with the classes
 * that tests ask for. start() writes the settings, launches the program and learns the port from
 * the line that it prints, and the load functions then talk to that port through a CimClient. They
 * therefore need a server that has started and not been stopped. Each load creates its namespace
 * first, since the elements that follow are defined in it.
 */
#include "support/server/running_server.h"

#include <iostream>

#include "support/child_process.h"
#include "support/cimxml/dmtf_data.h"

namespace kelvor::test {

// The order of the pieces matters, because later keys override earlier ones: the example's file,
// then port 0, with which the system picks a free port, then the caller's sections.
std::string exampleSettings(std::string_view overrides) {
    return readFile(KELVOR_SOURCE_DIR "/examples/kelvor.ini") + "[HTTP]\nPort = 0\n" +
           std::string(overrides) + '\n';
}

RunningServer::RunningServer(std::string_view settingOverrides) {
    start(settingOverrides);
}

RunningServer::~RunningServer() {
    const int status = process_->endWith(SIGKILL);
    // Status 0 is a clean end, for instance after a test called stop(), and death by SIGKILL is
    // what the line above brings about. Another status means that the server ended in some other
    // way, so its output is shown.
    if (status != 0 && status != killedBy(SIGKILL))
        std::cerr << "kelvord ended with " << status << ":\n" << process_->output();
}

void RunningServer::start(std::string_view settingOverrides, const std::function<void()>& beforeExec) {
    writeFile(folder_ / "kelvor.ini", exampleSettings(settingOverrides));
    // On a restart, emplace() destroys the previous Process before it starts the new one. The
    // folder stays the same, so the new server finds what the old one stored there.
    process_.emplace(std::vector<std::string>{kKelvord, "kelvor.ini"}, folder_.path(), beforeExec);
    const std::optional<std::string> port = process_->waitForLine("listening on http://127.0.0.1:");
    if (!port) throw std::runtime_error("kelvord did not start:\n" + process_->output());
    // stoi stops at the first character that is not a digit, so text after the port on that line
    // does no harm.
    port_ = std::stoi(*port);
}

namespace {

std::string keyProperty(std::string_view name) {
    return xml::element("PROPERTY", xml::join("NAME='", name, "' TYPE='string'"),
                        xml::qualifier("Key", "boolean", "TRUE"));
}

std::string inParameter(std::string_view name, std::string_view type) {
    return xml::element("PARAMETER", xml::join("NAME='", name, "' TYPE='", type, "'"),
                        xml::qualifier("In", "boolean", "TRUE"));
}

std::string keyReference(std::string_view name, std::string_view referenceClass = "Test_Standard") {
    return xml::element("PROPERTY.REFERENCE",
                        xml::join("NAME='", name, "' REFERENCECLASS='", referenceClass, "'"),
                        xml::qualifier("Key", "boolean", "TRUE"));
}

// Has to stand above kClasses, which copies it while being initialized: constants in one source
// file are initialized from top to bottom.
const std::string kServed = xml::qualifier("Provider", "string", "TestStandardProvider");
const std::string kClasses[] = {
    xml::cimClass(
        "Test_Standard",
        xml::join(kServed, keyProperty("Id"), "<PROPERTY NAME='Text' TYPE='string'/>",
                  xml::element("METHOD", "NAME='Echo' TYPE='string'", inParameter("Text", "string")),
                  xml::element("METHOD", "NAME='Churn' TYPE='uint32'", inParameter("Count", "uint32")))),
    xml::cimClass("Test_Keyless", xml::join(kServed, keyProperty("Id"))),
    xml::cimClass("Test_Link", xml::join(xml::qualifier("Association", "boolean", "TRUE"), kServed,
                                         keyReference("A"), keyReference("B"))),
    xml::cimClass("Test_Singleton", xml::join(kServed, "<PROPERTY NAME='Text' TYPE='string'/>")),
    xml::cimClass("Test_SingletonLink",
                  xml::join(xml::qualifier("Association", "boolean", "TRUE"), kServed,
                            keyReference("A", "Test_Singleton"), keyReference("B", "Test_Singleton"))),
};

}  // namespace

std::string standardThing(std::string_view id) {
    return xml::instanceName("Test_Standard", "Id", id);
}

void RunningServer::loadStandardProvider() const {
    CimClient loader = client(kStandardNamespace);
    loader.createNamespace().orThrow();
    for (const std::string& element : exampleSchema()) {
        // Of the example's schema just the qualifier types are taken, and they go ahead of
        // kClasses, whose elements use qualifiers such as Key and In.
        if (element.starts_with("<QUALIFIER.DECLARATION")) loader.define(element).orThrow();
    }
    for (const std::string& element : kClasses) loader.define(element).orThrow();
}

void RunningServer::loadExample() const {
    CimClient example = client();
    example.createNamespace().orThrow();
    for (const std::string& element : exampleSchema()) example.define(element).orThrow();
}

void RunningServer::loadDmtfSchema(const std::string& nameSpace,
                                   const std::function<bool(const std::string&)>& wanted) const {
    CimClient loader = client(nameSpace);
    loader.createNamespace().orThrow();
    for (const std::string& element : dmtfSchema().qualifierTypes) loader.define(element).orThrow();
    for (const std::string& element : dmtfSchema().classes) {
        // An empty function counts as false, so without a filter all classes are loaded.
        if (!wanted || wanted(element)) loader.define(element).orThrow();
    }
}

}  // namespace kelvor::test
