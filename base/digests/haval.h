#pragma once

#include "digests/block_digest.h"

namespace kelvor::base {

/// HAVAL version 1, by Zheng, Pieprzyk and Seberry. Stored instance names depend on every bit of it.
class Haval final : public BlockDigest<32> {
public:
    using State = std::array<uint32_t, 8>;

    static bool supports(uint16_t passes, uint16_t bits) {
        return passes >= 3 && passes <= 5 && bits >= 128 && bits <= 256 && bits % 32 == 0;
    }

    Haval(uint16_t passes, uint16_t bits) : passes_(passes), bits_(bits) { reset(); }

    void reset() override;
    void finish(void* out, uint32_t outLength) override;

private:
    void compress(const Block& block) override;

    uint16_t passes_;
    uint16_t bits_;
    State state_{};
};

}  // namespace kelvor::base
