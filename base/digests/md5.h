/*
 * Holds the running MD5 state as four 32-bit words, 16 bytes in all, which the constructor sets
 * through reset.
 */
#pragma once

#include "digests/block_digest.h"

namespace kelvor::base {

/// RFC 1321.
class Md5 final : public BlockDigest<16> {
public:
    Md5() { reset(); }

    void reset() override;
    void finish(void* out, uint32_t outLength) override;

private:
    void compress(const Block& block) override;

    std::array<uint32_t, 4> state_{};
};

}  // namespace kelvor::base
