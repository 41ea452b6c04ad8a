// The user and the role on whose behalf a thread works. They are not collector blocks, so the thread's
// own storage keeps them, and they end with the thread.

#include <optional>
#include <string>

#include "cimapi.h"
#include "handlers/operations_table.h"

namespace kelvor::objmgr {
namespace {

class ThreadName {
public:
    const char* get() const { return text_ ? text_->c_str() : nullptr; }

    /// Without memory for the copy the name is cleared, and the answer is false.
    bool set(const char* text) {
        using Text = std::optional<std::string>;
        text_ = text ? guardedOr(Text(), [&] { return Text(text); }) : Text();
        return !text || text_;
    }

private:
    std::optional<std::string> text_;
};

thread_local ThreadName userName;
thread_local ThreadName roleName;

}  // namespace

const char* ozm_getUserName() {
    return userName.get();
}

void ozm_setUserName(const char* name) {
    if (!userName.set(name)) CIM_LOG(kLogError, u"ozm_setUserName - failed to store User name in TSD!");
}

const char* ozm_getRoleName() {
    return roleName.get();
}

void ozm_setRoleName(const char* name) {
    if (!roleName.set(name)) CIM_LOG(kLogError, u"ozm_setRoleName - failed to store Role name in TSD!");
}

}  // namespace kelvor::objmgr
