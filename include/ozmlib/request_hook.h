// Whether the request that the calling thread serves is still wanted.
#pragma once

#include "ozmlib/export.h"

/// Answers 0 when the request should be dropped without running on: its client has gone, say, or the
/// server stops. `waited` says whether its turn came only after a wait.
using OZMREQUESTWANTED = int (*)(void* context, int waited);

/// Set by the code that takes requests in, around each one that it hands on; NULL clears it. The
/// context must not be the only pointer to a collector block: the thread's own storage holds it.
OZM_API void ozmSetRequestHook(OZMREQUESTWANTED wanted, void* context);

/// Asked by the code that makes a request wait, such as the repository's lock, when its turn comes.
/// 1 when the thread serves no request that has a hook, and once the request has begun.
OZM_API int ozmRequestWanted(int waited);

/// Called before a request does what cannot be undone, such as a change or a provider's call: from
/// then on it is never dropped, lest it be left half done.
OZM_API void ozmRequestBegins();
