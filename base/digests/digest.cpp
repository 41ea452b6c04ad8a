/*
 * Offers HAVAL and MD5 behind one context that holds the algorithm's type and a pointer to its
 * state. ozmHashInitialize must come first; the other calls go through withDigest, which checks
 * the type before it touches the state.
 */
#include "ozmlib/digest.h"

#include "digests/haval.h"
#include "digests/md5.h"
#include "ozmlib/collector.h"

using namespace kelvor;
using base::Digest;

namespace {

template <typename Action>
OZMERROR withDigest(const OZMHASHCONTEXT* context, Action action) {
    if (context->type != OZMHASH_HAVAL && context->type != OZMHASH_MD5) return OZMERROR_INVALID_PARAMETER;
    // Valid because ozmHashInitialize stored a Digest pointer, not one to the derived class, so
    // the way back from void* names the same type.
    action(*static_cast<Digest*>(context->state));
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR ozmHashInitialize(uint32_t type, uint16_t passes, uint16_t bits, OZMHASHCONTEXT* context) {
    Digest* digest = nullptr;
    if (type == OZMHASH_HAVAL && base::Haval::supports(passes, bits)) {
        // The state refers to no collected memory, so the collector need not scan it.
        digest = gc::make<base::Haval, gc::Kind::PointerFree>(passes, bits);
        if (!digest) return OZMERROR_OUT_OF_MEMORY;
    } else if (type == OZMHASH_MD5) {
        digest = gc::make<base::Md5, gc::Kind::PointerFree>();
        if (!digest) return OZMERROR_FAILURE;
    } else {
        return OZMERROR_INVALID_PARAMETER;
    }
    *context = {type, digest};
    return OZMERROR_SUCCESS;
}

OZMERROR ozmHashUpdate(OZMHASHCONTEXT* context, const void* data, uint32_t length) {
    // Empty input succeeds before the context is even looked at.
    if (!data || length == 0) return OZMERROR_SUCCESS;
    return withDigest(context, [&](Digest& digest) {
        digest.update({static_cast<const uint8_t*>(data), length});
    });
}

OZMERROR ozmHashFinal(OZMHASHCONTEXT* context, void* out, uint32_t outLength) {
    return withDigest(context, [&](Digest& digest) { digest.finish(out, outLength); });
}

OZMERROR ozmHashReset(OZMHASHCONTEXT* context) {
    return withDigest(context, [](Digest& digest) { digest.reset(); });
}

// The context keeps its old pointer, so it must be initialized again before any further use.
OZMERROR ozmHashDeinitialize(OZMHASHCONTEXT* context) {
    return withDigest(context, [](Digest& digest) { gc::release(&digest); });
}
