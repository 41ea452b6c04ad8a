#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelvor::base {

static_assert(std::endian::native == std::endian::little,
              "the digests read and write words as they lie in memory");

class Digest {
public:
    virtual void reset() = 0;
    virtual void update(std::span<const uint8_t> bytes) = 0;
    virtual void finish(void* out, uint32_t outLength) = 0;

protected:
    ~Digest() = default;
};

/// What HAVAL and MD5 share: the input is cut into blocks, and the last is padded and closed with
/// the input's length.
template <size_t kBlockWords>
class BlockDigest : public Digest {
public:
    void update(std::span<const uint8_t> bytes) final {
        while (!bytes.empty()) {
            const size_t waiting = byteCount_ % sizeof block_;
            const size_t taken = std::min(bytes.size(), sizeof block_ - waiting);
            std::memcpy(reinterpret_cast<uint8_t*>(block_.data()) + waiting, bytes.data(), taken);
            bytes = bytes.subspan(taken);
            byteCount_ += taken;
            if (waiting + taken == sizeof block_) compress(block_);
        }
    }

protected:
    using Block = std::array<uint32_t, kBlockWords>;

    ~BlockDigest() = default;

    virtual void compress(const Block& block) = 0;

    void forgetInput() { byteCount_ = 0; }

    /// Feeds the marker, zeros, the trailer and the input's length in bits, ending a block.
    void pad(uint8_t marker, std::span<const uint8_t> trailer) {
        const auto bitCount = std::bit_cast<std::array<uint8_t, 8>>(byteCount_ * 8);
        const std::array<uint8_t, sizeof(Block)> padding{marker};
        const size_t lastBlockUse = (byteCount_ + trailer.size() + bitCount.size()) % padding.size();
        update(std::span(padding).first(padding.size() - lastBlockUse));
        update(trailer);
        update(bitCount);
    }

private:
    Block block_{};
    uint64_t byteCount_ = 0;
};

}  // namespace kelvor::base
