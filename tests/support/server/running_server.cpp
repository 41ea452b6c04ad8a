#include "support/server/running_server.h"

#include <iostream>

#include "support/child_process.h"
#include "support/cimxml/dmtf_data.h"

namespace kelvor::test {

std::string exampleSettings(std::string_view overrides) {
    return readFile(KELVOR_SOURCE_DIR "/examples/kelvor.ini") + "[HTTP]\nPort = 0\n" +
           std::string(overrides) + '\n';
}

RunningServer::RunningServer(std::string_view settingOverrides) {
    start(settingOverrides);
}

RunningServer::~RunningServer() {
    const int status = process_->endWith(SIGKILL);
    if (status != 0 && status != killedBy(SIGKILL))
        std::cerr << "kelvord ended with " << status << ":\n" << process_->output();
}

void RunningServer::start(std::string_view settingOverrides, const std::function<void()>& beforeExec) {
    writeFile(folder_ / "kelvor.ini", exampleSettings(settingOverrides));
    process_.emplace(std::vector<std::string>{kKelvord, "kelvor.ini"}, folder_.path(), beforeExec);
    const std::optional<std::string> port = process_->waitForLine("listening on http://127.0.0.1:");
    if (!port) throw std::runtime_error("kelvord did not start:\n" + process_->output());
    port_ = std::stoi(*port);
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
        if (!wanted || wanted(element)) loader.define(element).orThrow();
    }
}

}  // namespace kelvor::test
