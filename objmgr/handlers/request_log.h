// What the handlers write to the message log at its debug level. Below it each costs one comparison.
#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// The subject, where a line has one, is the name of what the request is about; it may be NULL.
void logReceived(const char16_t* operation);
void logReceived(const char16_t* operation, const CIMString* subject);
void logResponse(const char16_t* operation, const ReturnCode* result);
void logResponse(const char16_t* operation, const CIMString* subject, const ReturnCode* result);

/// "<label>: True", and "<label>: <text>".
void logFlag(const char16_t* label, int flag);
void logFilter(const char16_t* label, const CIMString* filter);

/// A heading, and under it the object as text.
void logPath(const char16_t* heading, const CIMObjectPath* path);
void logInstance(const CIMInstance* instance);
void logInParameters(const CIMList* parameters);
void logPropertyNames(const CIMList* names);

/// Makes a call between two lines.
template <typename Call>
auto between(const char16_t* before, const char16_t* after, Call&& call) {
    CIM_LOG(kLogDebug, u"%ls", before);
    const auto result = call();
    CIM_LOG(kLogDebug, u"%ls", after);
    return result;
}

/// The same with the usual two lines.
template <typename Call>
auto forwardTo(const char16_t* destination, const char16_t* operation, Call&& call) {
    CIM_LOG(kLogDebug, u"Forwarding %ls request to %ls", operation, destination);
    const auto result = call();
    CIM_LOG(kLogDebug, u"Returned %ls request from %ls", operation, destination);
    return result;
}

inline constexpr const char16_t* kRepository = u"repository";
inline constexpr const char16_t* kProvider = u"provider";

}  // namespace kelvor::objmgr
