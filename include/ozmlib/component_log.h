// A UTF-8 line log that the host opens and in which libraries write under a component's name:
//
//     05-Mar-2008 14:30:00 (WARNING) [Repository] the message
//
// Formats are those of ozmvswprintf. A line is cut to 1024 characters and written in one piece.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "ozmlib/errors.h"

struct OZMLOG;
struct OZMLOGCOMPONENT;

/// A higher level is refused with OZMERROR_INVALID_PARAMETER.
enum OZMLogLevel : uint32_t {
    OZMLOG_DEBUG,
    OZMLOG_INFORMATIONAL,
    OZMLOG_NOTICE,
    OZMLOG_WARNING,
    OZMLOG_ERROR,
    OZMLOG_CRITICAL,
    OZMLOG_ALERT,
    OZMLOG_EMERGENCY,
};

/// The elements in front of each message. A log starts with all but OZMLOG_SHOW_MARK.
inline constexpr uint32_t OZMLOG_SHOW_DATE = 0x1;
inline constexpr uint32_t OZMLOG_SHOW_TIME = 0x2;
inline constexpr uint32_t OZMLOG_SHOW_LEVEL = 0x4;
inline constexpr uint32_t OZMLOG_SHOW_COMPONENT = 0x8;
inline constexpr uint32_t OZMLOG_SHOW_MARK = 0x10;      ///< The fixed text "<0> ".
inline constexpr uint32_t OZMLOG_TO_DEBUGGER = 0x1000;  ///< Without effect: Linux has no such channel.

/// Appends to a file that must exist, and whose name has fewer than 260 characters.
OZM_API OZMERROR ozmLogOpen(const char16_t* fileName, uint32_t ignored, OZMLOG** log);
/// Its components must have been unregistered.
OZM_API OZMERROR ozmLogClose(OZMLOG* log);
OZM_API OZMERROR ozmLogFlush(OZMLOG* log);

/// The global log stands in for a NULL log in the writes and registrations.
OZM_API OZMERROR ozmLogSetGlobalHandle(OZMLOG* log);
OZM_API OZMLOG* ozmLogGetGlobalHandle();

/// The threshold is kept and reported, but filters nothing.
OZM_API OZMERROR ozmLogSetThreshold(OZMLOG* log, uint32_t level);
OZM_API OZMERROR ozmLogGetThreshold(OZMLOG* log, uint32_t* level);
/// Components write even to a disabled log.
OZM_API OZMERROR ozmLogEnable(OZMLOG* log, uint32_t enable);
OZM_API OZMERROR ozmLogIsEnabled(OZMLOG* log, uint32_t* enabled);
OZM_API OZMERROR ozmLogSetFlags(OZMLOG* log, uint32_t flags);
OZM_API OZMERROR ozmLogGetFlags(OZMLOG* log, uint32_t* flags);

/// OZMERROR_INAPPROPRIATE_CALL without a log or a component, or when the log is disabled.
OZM_API OZMERROR ozmLogWrite(OZMLOG* log, uint32_t level, const char16_t* format, ...);
OZM_API OZMERROR ozmLogWriteVAList(OZMLOG* log, uint32_t level, const char16_t* format, va_list arguments);
OZM_API OZMERROR ozmLogWriteComponent(OZMLOGCOMPONENT* component, uint32_t ignored, uint32_t level,
                                      const char16_t* format, ...);

/// name has fewer than 32 characters; displayName, which may be NULL, fewer than 260.
OZM_API OZMERROR ozmLogRegisterComponent(OZMLOG* log, const char16_t* name, const char16_t* displayName,
                                         OZMLOGCOMPONENT** component);
/// Components do not nest: any parent but NULL gives OZMERROR_FAILURE.
OZM_API OZMERROR ozmLogRegisterSubcomponent(OZMLOG* log, const char16_t* name, const char16_t* displayName,
                                            OZMLOGCOMPONENT* parent, OZMLOGCOMPONENT** component);
OZM_API OZMERROR ozmLogUnregisterComponent(OZMLOGCOMPONENT* component);

/// Not offered: these answer OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmLogSetLanguage(uint32_t language);
OZM_API OZMERROR ozmLogWriteMessage(OZMLOG* log, uint32_t level, uint32_t messageId, ...);
