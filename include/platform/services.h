// The service framework (OZMsf): the place where services that run beside the requests are started
// and stopped. Kelvor has none.
#pragma once

#include "ozmlib/export.h"

struct CIMString;
struct KelvorHandle;

/// 1 on success.
OZM_API int sf_initialize(KelvorHandle* kelvor);
/// The number of services started, or -1 on failure, as before sf_initialize.
OZM_API int sf_startAutomaticServices(CIMString* interopNamespace);
/// Safe without sf_initialize.
OZM_API void sf_terminate(CIMString* interopNamespace);
