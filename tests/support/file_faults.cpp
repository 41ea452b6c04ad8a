/*
 * Counts the operations of the file layer in a hook and spoils those that the plan chooses; the
 * hook is a static function, so it finds the living FileFault through current.
 */
#include "support/file_faults.h"

#include <csignal>

namespace kelvor::test {
namespace {
FileFault* current = nullptr;
}

FileFault::FileFault(const Plan& plan) : plan_(plan) {
    // Set before the hook and cleared after it, as decide uses current without a test.
    current = this;
    ozmFileSetFaultHook(decide);
}

FileFault::~FileFault() {
    ozmFileSetFaultHook(nullptr);
    current = nullptr;
}

OZMFileFault FileFault::decide(OZMFileOperation operation) {
    const Plan& plan = current->plan_;
    if (plan.only && plan.only != operation) return OZMFileFault::None;
    const int number = ++current->operations_;
    // With nth at 3, operations 1 and 2 pass, 3 is spoiled, and 4 passes unless the plan is
    // lasting.
    if (number < plan.nth || (number > plan.nth && !plan.lasting)) return OZMFileFault::None;
    if (plan.effect == Kill) std::raise(SIGKILL);
    return plan.effect == Shorten ? OZMFileFault::Shorten : OZMFileFault::Fail;
}

}  // namespace kelvor::test
