// The bridge's only log: CMPIManagementBroker.logMessage.
#pragma once

#include <string_view>

#include "runtime/failure.h"

namespace kelvor::jni {

inline constexpr int kLogFailure = 1;
inline constexpr int kLogNotice = 2;
inline constexpr int kLogWarning = 3;
inline constexpr int kLogDiagnostic = 4;
inline constexpr int kLogFirstTrace = 11;

/// Never fails. The line is dropped on a thread that is not attached, and before the cache is filled.
void logCharMessage(int level, std::string_view text);

/// The text, and then the failure's message as a line of its own.
void logFailure(int level, std::string_view text, const Failure& failure);

}  // namespace kelvor::jni
