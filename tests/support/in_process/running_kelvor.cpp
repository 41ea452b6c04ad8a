/*
 * Starts the object manager on a thread of its own, with settings that make one module both the
 * HTTP and the provider adapter. The constructor writes them into the working directory before the
 * start, then waits until that module publishes a handle, through which calls reach the server.
 * stop asks for the shutdown and waits for the thread.
 */
#include "support/in_process/running_kelvor.h"

#include <stdexcept>

#include "cimapi.h"
#include "support/in_process/in_process_adapters.h"

namespace kelvor::test {
namespace {

std::string inProcessSettings() {
    const std::string adapters = "Library = " + testModule("in_process_adapters") + "\n";
    return "[Repository]\nLibrary = ozmrepository\nMemory = 16000000\n[Internal]\n" + adapters + "[HTTP]\n" +
           adapters;
}

}  // namespace

RunningKelvor::RunningKelvor(const Options& options) {
    if (ozm_ShouldExitNow())
        throw std::logic_error("a process has one run: start the tests one by one, or with ctest");
    if (!options.folder.empty()) current_path(options.folder);
    writeFile("kelvor.ini", inProcessSettings() + options.settings + "\n");

    run_ = std::async(std::launch::async, [] {
        const char* const arguments[] = {"test", "kelvor.ini"};
        return ozm_StartKelvor(2, arguments);
    });
    // If the run ends before a handle appears, the start has failed; without the test of run_ the
    // loop would then wait for ever.
    while (!(handle_ = inProcessAdapters()->listening)) {
        if (run_.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
            throw std::runtime_error("ozm_StartKelvor answered " + std::to_string(run_.get()));
    }
}

void RunningKelvor::createNamespace(const char16_t* name) const {
    constexpr CIMString kName = borrowString(u"Name");
    const OwnedInstance description(newInstanceEmpty());
    OwnedPath created;
    if (!isSuccessfulFree(
            setValueOfInstProperty(description.get(), &kName, newCIMString(name), kTypeString)) ||
        !isSuccessfulFree(handle_->ozm_CreateNamespace(description.get(), out(created))))
        throw std::runtime_error("cannot create the namespace " + narrow(name));
}

CMPIProviderIF& RunningKelvor::scripted() {
    return inProcessAdapters()->scripted;
}

int RunningKelvor::stop() {
    ozm_StopKelvor();
    // run_ is a shared_future, so get can be called again when the destructor follows an explicit
    // stop.
    return run_.get();
}

}  // namespace kelvor::test
