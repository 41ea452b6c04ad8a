// Message digests. Call Initialize, any number of Update, Final, and then Reset or Deinitialize.
// A context of an unknown type gives OZMERROR_INVALID_PARAMETER.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"

inline constexpr uint32_t OZMHASH_HAVAL = 0;
inline constexpr uint32_t OZMHASH_MD5 = 1;

/// Must lie where the collector looks, as on the caller's stack.
struct OZMHASHCONTEXT {
    uint32_t type;
    void* state;
};

/// Only HAVAL reads passes (3 to 5) and bits (128, 160, 192, 224 or 256).
OZM_API OZMERROR ozmHashInitialize(uint32_t type, uint16_t passes, uint16_t bits, OZMHASHCONTEXT* context);
OZM_API OZMERROR ozmHashUpdate(OZMHASHCONTEXT* context, const void* data, uint32_t length);
/// HAVAL writes bits / 8 bytes whatever outLength says; MD5 writes at most outLength of its 16.
OZM_API OZMERROR ozmHashFinal(OZMHASHCONTEXT* context, void* out, uint32_t outLength);
OZM_API OZMERROR ozmHashReset(OZMHASHCONTEXT* context);
OZM_API OZMERROR ozmHashDeinitialize(OZMHASHCONTEXT* context);
