// The object manager: what the host program calls to run it, and what modules may ask of it.
// Requests reach it through the table in kelvor/handle.h, which needs no linking.
#pragma once

#include "kelvor/handle.h"
#include "kelvor/security.h"
#include "ozmlib/export.h"

/// What ozm_StartKelvor answers.
enum KelvorStartResult : int {
    KELVOR_STOPPED_CLEANLY = 0,
    KELVOR_BAD_COMMAND_LINE = -2,
    KELVOR_MESSAGE_LOG_FAILED = -3,  ///< Or the settings file, or its [Debug] or [Settings], cannot be read.
    KELVOR_REPOSITORY_FAILED = -4,   ///< To open, or at the end to close.
    KELVOR_SECURITY_FAILED = -5,
    KELVOR_ADAPTER_FRAMEWORK_FAILED = -6,
    KELVOR_PROVIDER_ADAPTER_FAILED = -7,
    KELVOR_BUILD_ADAPTER_FAILED = -8,
    KELVOR_ADAPTERS_FAILED = -9,
    KELVOR_SERVICES_FAILED = -10,
    KELVOR_THREADS_FAILED = -200,
};

/// Starts the object manager, blocks until ozm_StopKelvor, SIGINT, SIGTERM or a SIGHUP that was not
/// being ignored, and shuts it down. A process has one run. The command line is one of
///
///     PROGRAM SETTINGS
///     PROGRAM SETTINGS build PORT     no logins, no indications, no queries: for loading a schema
///
/// A bad command line prints the usage to standard error. Any other failed start has undone what it
/// began, and has reported its cause in words through ozmError, whatever the message log's level.
OZM_API int ozm_StartKelvor(int argc, const char* const* argv);

/// From any thread or signal handler. Answers 0 without waiting for the shutdown.
OZM_API int ozm_StopKelvor();

/// 1 once a stop has been asked for.
OZM_API int ozm_ShouldExitNow();
/// 1 once the shutdown waits for running requests, which should then end early.
OZM_API int ozm_ShouldStopEnumerations();

/// The shutdown begins when this count is 0, or after [Settings] Timeout seconds.
OZM_API void ozm_IncrementWaitCount();
OZM_API void ozm_DecrementWaitCount();

/// The path of the settings file, and its folder with the final slash. NULL outside a run.
OZM_API const char* ozm_GetIniFile();
OZM_API const char* ozm_GetIniDir();
