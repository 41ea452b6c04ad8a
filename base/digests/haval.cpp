/*
 * Computes HAVAL digests with 3 to 5 passes over each block. BlockDigest collects the input and
 * calls compress for each full block; finish pads the last one, folds the eight state words to the
 * wanted length and copies them out. The tables and the order of the steps define the algorithm,
 * so any change to them changes the digests.
 */
#include "digests/haval.h"

namespace kelvor::base {
namespace {

using State = Haval::State;

// Both the steps in a pass and the words in a block: each pass reads every word once.
constexpr size_t kSteps = 32;
constexpr uint8_t kVersion = 1;

/// The fraction of pi: the first state, then a constant for each step of passes 2 to 5.
constexpr uint32_t kPi[8 + 4 * kSteps] = {
    0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344, 0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89,
    0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5, 0xB5470917,
    0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7, 0xB8E1AFED, 0x6A267E96,
    0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2, 0x858EFC16, 0x636920D8, 0x71574E69,
    0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658, 0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5,
    0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0, 0x603A180E,
    0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60, 0xE65525F3, 0xAA55AB94,
    0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34, 0x1141E8CE, 0xA15486AF, 0x7C72E993,
    0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6, 0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C,
    0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC, 0xFB21A991,
    0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88, 0x23893E81, 0xD396ACC5,
    0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A, 0x9E1F9B5E, 0x21C66842, 0xF6E96C9A,
    0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68, 0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4,
    0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619, 0x456F9FB4,
    0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6, 0x4ED3AA62, 0x363F7706,
    0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3, 0x49F1C09B, 0x075372C9, 0x80991B7B,
    0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B, 0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4,
};

/// The order in which passes 2 to 5 read the block; pass 1 reads it as it lies.
constexpr uint8_t kWordOrder[4][kSteps] = {
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15},
};

/// The words that a pass hands to its Boolean function as x6 to x0, for 3, 4 and 5 passes.
// clang-format off
constexpr uint8_t kPermutations[3][5][7] = {
    {{1,0,3,5,6,2,4}, {4,2,1,0,5,3,6}, {6,1,2,3,4,5,0}},
    {{2,6,1,4,5,3,0}, {3,5,2,0,1,6,4}, {1,4,3,6,0,2,5}, {6,4,0,5,2,1,3}},
    {{3,4,1,0,5,2,6}, {6,2,1,0,3,4,5}, {2,6,0,4,3,1,5}, {1,5,3,2,0,4,6}, {2,5,0,6,4,3,1}},
};
// clang-format on

uint32_t booleanFunction(size_t pass, const std::array<uint32_t, 7>& words) {
    const auto [x6, x5, x4, x3, x2, x1, x0] = words;
    // Passes count from zero, so the default case is the fifth pass.
    switch (pass) {
        case 0: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1) ^ x0;
        case 1:
            return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x1 & x2) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x5) ^
                   (x4 & x5) ^ (x0 & x2) ^ x0;
        case 2: return (x1 & x2 & x3) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x3) ^ x0;
        case 3:
            return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x3 & x4 & x6) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x4) ^
                   (x3 & x5) ^ (x3 & x6) ^ (x4 & x5) ^ (x4 & x6) ^ (x0 & x4) ^ x0;
        default: return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1 & x2 & x3) ^ (x0 & x5) ^ x0;
    }
}

/// Shortens the state to outWords words: each surplus word is cut into as many bit fields, and
/// those are added to the words that stay.
State fold(State state, size_t outWords) {
    constexpr std::array<int, 8> kFieldStarts[] = {{0, 8, 16, 24, 32},
                                                   {0, 6, 12, 19, 25, 32},
                                                   {0, 5, 10, 16, 21, 26, 32},
                                                   {0, 4, 9, 13, 18, 22, 27, 32}};
    // Eight words need no folding. The table below starts at four words, so fewer must not be
    // asked for.
    if (outWords == state.size()) return state;
    const auto& starts = kFieldStarts[outWords - 4];

    for (size_t i = 0; i < outWords; ++i) {
        // The first field for each output word; every further surplus word then supplies the next
        // lower field, wrapping around at the bottom.
        size_t field = outWords == 7 ? 6 - i : i;
        uint32_t gathered = 0;
        int lowestBit = 0;
        for (size_t surplus = 7; surplus >= outWords; --surplus) {
            lowestBit = starts[field];
            gathered |= state[surplus] & ((1U << (starts[field + 1] - lowestBit)) - 1) << lowestBit;
            field = (field + outWords - 1) % outWords;
        }
        // The rotation brings the field taken last down to bit 0, with the others directly above
        // it. For seven words and i = 0, bits 27 to 31 of word 7 are added as a number from 0 to
        // 31. Only words that stay are changed, so the surplus ones are still intact for the next
        // round.
        state[i] += std::rotr(gathered, lowestBit);
    }
    return state;
}

}  // namespace

void Haval::reset() {
    forgetInput();
    std::copy_n(kPi, state_.size(), state_.begin());
}

// Writes as many bytes as the digest has, 32 for 256 bits, whatever length the caller gives. The
// padding goes through compress and changes the state, so reset must be called before new input.
void Haval::finish(void* out, uint32_t) {
    // Three passes and 256 bits give the bytes 3 << 3 | 1 = 0x19 and 256 >> 2 = 0x40.
    const uint8_t trailer[] = {static_cast<uint8_t>((bits_ & 3) << 6 | passes_ << 3 | kVersion),
                               static_cast<uint8_t>(bits_ >> 2)};
    pad(0x01, trailer);
    std::memcpy(out, fold(state_, bits_ / 32).data(), bits_ / 8);
}

void Haval::compress(const Block& block) {
    State words = state_;
    for (size_t pass = 0; pass < passes_; ++pass) {
        const auto& permutation = kPermutations[passes_ - 3][pass];
        for (size_t step = 0; step < kSteps; ++step) {
            // The words do not move; their numbers turn by one with each step.
            const auto word = [&](size_t number) -> uint32_t& { return words[(number - step) % 8]; };
            // In step 1, number 7 means words[6] and number 0 means words[7], the word written in
            // step 0. The unsigned subtraction may wrap, which is harmless as 8 divides the range
            // of size_t. After 32 steps the numbering is back where it began, ready for the next
            // pass.
            std::array<uint32_t, 7> permuted{};
            for (size_t i = 0; i < permuted.size(); ++i) permuted[i] = word(permutation[i]);
            // The first pass adds no constant. The second starts at kPi[8], behind the initial
            // state, and the fifth ends at 8 + 3 * 32 + 31 = 135, the last element.
            const uint32_t input =
                pass == 0 ? block[step]
                          : block[kWordOrder[pass - 1][step]] + kPi[8 + (pass - 1) * kSteps + step];
            word(7) = std::rotr(booleanFunction(pass, permuted), 7) + std::rotr(word(7), 11) + input;
        }
    }
    // The state from before the block is added to the result, which is why the passes work on a
    // copy.
    for (size_t i = 0; i < state_.size(); ++i) state_[i] += words[i];
}

}  // namespace kelvor::base
