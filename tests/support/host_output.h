#pragma once

#include <mutex>
#include <string>
#include <utility>

#include "ozmlib/errors.h"
#include "ozmlib/format.h"
#include "ozmlib/text.h"

namespace kelvor::test {

/// While it lives, gathers what is reported through ozmError and ozmWarning.
class HostOutput {
public:
    HostOutput() { ozmSetOutputFuncs(gather, gather, nullptr); }
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;
    ~HostOutput() {
        ozmSetOutputFuncs(nullptr, nullptr, nullptr);
        take();
    }

    /// What has come since the last call.
    std::string take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(text_, {});
    }

private:
    static void gather(const char16_t* format, va_list arguments) {
        const std::lock_guard lock(mutex_);
        text_ += narrow(vformatWide(format, arguments));
    }

    static inline std::mutex mutex_;
    static inline std::string text_;
};

}  // namespace kelvor::test
