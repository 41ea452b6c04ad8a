/*
 * Checks HAVAL and MD5 digests against known values, feeding each input in two parts that are cut
 * at various places. One context serves all cuts of a case and is reset in between. A second test
 * passes unknown parameters and then uses the context that was never set up.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

// The size asked for is the length of the digest in bytes, and each byte gives two hex digits.
std::string finalHex(OZMHASHCONTEXT& context, size_t size) {
    std::vector<uint8_t> digest(size);
    EXPECT_EQ(ozmHashFinal(&context, digest.data(), size), 0U);
    std::string hex;
    for (const uint8_t byte : digest) hex += narrow(formatWide(u"%02x", byte));
    return hex;
}

TEST(Digest, MatchesKnownValuesHoweverTheInputIsSplit) {
    std::string allBytes(256, '\0');
    std::iota(allBytes.begin(), allBytes.end(), '\0');
    std::string eightyDigits;
    for (int i = 0; i < 8; ++i) eightyDigits += "1234567890";

    // The length of the expected text also selects the digest size: 64 digits ask for 256 bits.
    // The 10 digits of the short MD5 case ask for 40, and the result is the start of the full
    // digest of "abc".
    const struct {
        uint32_t type;
        uint16_t passes;
        std::string input;
        std::string_view hex;
    } cases[] = {
        {OZMHASH_HAVAL, 3, "", "4f6938531f0bc8991f62da7bbd6f7de3fad44562b8c6f4ebf146d5b4e46f7c17"},
        {OZMHASH_HAVAL, 4, "", "c92b2e23091e80e375dadce26982482d197b1a2521be82da819f8ca2c579b99b"},
        {OZMHASH_HAVAL, 5, "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
        {OZMHASH_HAVAL, 3, "abc", "8699f1e3384d05b2a84b032693e2b6f46df85a13a50d93808d6874bb8fb9e86c"},
        {OZMHASH_HAVAL, 3, std::string(118, 'a'),
         "712f49ede266ce71c1421c5c90b898d20d96ee712b2c139fc7ff1830919f44f9"},
        {OZMHASH_HAVAL, 3, allBytes, "33256f57dc8059bb8ad2bb51bbbe132ca22713cbbd5852d4e793efb63146375c"},
        {OZMHASH_HAVAL, 4, allBytes, "dedecf9a3ac04c404d2f85e2bb99ea71"},
        {OZMHASH_HAVAL, 5, allBytes, "0af588eea037770e9ff0aa0618daab09f80db1d26b552f980b3bff31"},
        {OZMHASH_HAVAL, 3, "a", "4da08f514a7275dbc4cece4a347385983983a830"},
        {OZMHASH_HAVAL, 4, "HAVAL", "0c1396d7772689c46773f3daaca4efa982adbfb2f1467eea"},
        {OZMHASH_MD5, 0, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {OZMHASH_MD5, 0, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {OZMHASH_MD5, 0, "abc", "900150983c"},
        {OZMHASH_MD5, 0, eightyDigits, "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [type, passes, input, hex] : cases) {
        OZMHASHCONTEXT context{};
        ASSERT_EQ(ozmHashInitialize(type, passes, hex.size() * 4, &context), 0U);
        // HAVAL works on blocks of 128 bytes and ends the last with 10 bytes of parameters and
        // length, so 118 and 128 are where padding and buffering change course.
        for (size_t split : {0, 1, 117, 118, 127, 128}) {
            // Short inputs are cut at their end at the latest, so the second update is then empty.
            split = std::min(split, input.size());
            ozmHashUpdate(&context, input.data(), split);
            ozmHashUpdate(&context, input.data() + split, input.size() - split);
            EXPECT_EQ(finalHex(context, hex.size() / 2), hex) << "split at " << split;
            // Without the reset the next cut would continue from a finished digest.
            ozmHashReset(&context);
        }
        ozmHashDeinitialize(&context);
    }
}

TEST(Digest, RefusesUnknownAlgorithms) {
    OZMHASHCONTEXT context{7, nullptr};
    // Each of these three calls has one bad argument: the algorithm 2, 6 passes, or 200 bits.
    EXPECT_EQ(ozmHashInitialize(2, 3, 256, &context), OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmHashInitialize(OZMHASH_HAVAL, 6, 256, &context), OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmHashInitialize(OZMHASH_HAVAL, 3, 200, &context), OZMERROR_INVALID_PARAMETER);
    // After the refusals the context has no algorithm behind it: an update of no bytes succeeds,
    // and one byte is refused.
    EXPECT_EQ(ozmHashUpdate(&context, "x", 0), 0U);
    EXPECT_EQ(ozmHashUpdate(&context, "x", 1), OZMERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace kelvor::test
