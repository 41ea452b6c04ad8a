/*
 * Computes MD5 one block of sixteen 32-bit words at a time. The state starts from the constants in
 * reset, compress folds each block into it, and finish pads the input before it copies the state
 * out. Finish leaves the state as it is, so the object needs a reset before it digests another
 * message.
 */
#include "digests/md5.h"

namespace kelvor::base {
namespace {

/// The integer part of 2^32 * |sin(step + 1)|.
constexpr uint32_t kSines[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

}  // namespace

void Md5::reset() {
    forgetInput();
    state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
}

void Md5::finish(void* out, uint32_t outLength) {
    pad(0x80, {});
    // A shorter buffer gets a prefix, so 8 takes the first two words; a longer one is written only
    // up to byte 16.
    std::memcpy(out, state_.data(), std::min<size_t>(outLength, sizeof state_));
}

void Md5::compress(const Block& block) {
    auto words = state_;
    for (size_t step = 0; step < 64; ++step) {
        // A copy, so the assignment below can rotate the words while it still reads their old
        // values.
        const auto [a, b, c, d] = words;
        const size_t round = step / 16;
        const uint32_t mixed[] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
        // Step 17 is in round 1: it takes word (5 * 17 + 1) % 16 = 6 and rotates by 9.
        const size_t input[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
        const uint32_t sum = a + mixed[round] + kSines[step] + block[input[round] % 16];
        words = {d, b + std::rotl(sum, kRotations[round][step % 4]), b, c};
    }
    for (size_t i = 0; i < state_.size(); ++i) state_[i] += words[i];
}

}  // namespace kelvor::base
