// What the indication library ([Indications] Library) exports. Its names are so common that kelvor.h
// leaves this header out. The library may link kelvor, for the settings path and the wait count.
//
// A run is initializeService, start, any number of deliveries, stop, terminateService. The object
// manager makes one call at a time, so none may block for long; a call may deliver through the
// table itself. From stop on the table refuses deliveries, and stop may join threads that make them.
#pragma once

#include "ozmlib/export.h"

struct CIMInstance;
struct CIMString;
struct KelvorHandle;
struct OZMMODULE;
struct ReturnCode;

/// After a failure here terminateService is called.
OZM_API ReturnCode* initializeService(KelvorHandle* kelvor);
OZM_API ReturnCode* terminateService();
/// After a failure of either, terminateService is not called.
OZM_API ReturnCode* start(CIMString* interopNamespace);
OZM_API ReturnCode* stop();
OZM_API int isRunning();
/// The arguments stay the caller's.
OZM_API ReturnCode* deliverEvent(CIMString* nameSpace, CIMInstance* indication);
/// A listener is named by its address, "host:port".
OZM_API ReturnCode* removeListener(CIMString* listener);

struct INDICATIONFT {
    OZMMODULE* module;  ///< NULL while no library is loaded.
    decltype(&::initializeService) initializeService;
    decltype(&::terminateService) terminateService;
    decltype(&::start) start;
    decltype(&::stop) stop;
    decltype(&::isRunning) isRunning;
    decltype(&::deliverEvent) deliverEvent;
    decltype(&::removeListener) removeListener;
};
static_assert(sizeof(INDICATIONFT) == 8 * sizeof(void*));
