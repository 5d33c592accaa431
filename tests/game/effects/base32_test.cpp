// Base 32 against the RFC 4648 test vectors, both ways, and what it refuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/effects/base32_encoding.h"

namespace game {
namespace {

// Checks a Base 32 codec on known pairs, on loosely written input, on all byte values and on input
// it must refuse. bytesOf lets the cases be written as plain strings while the codec works on byte
// vectors. ToString and ToBytes are held against fixed texts first and against each other
// afterwards.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Base32EncodingTest, MatchesTheRfcVectorsBothWays) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // RFC 4648 section 10 (the empty vector is refused here, below).
    const Case cases[] = {
        {"f", "MY======"},         {"fo", "MZXQ===="},         {"foo", "MZXW6==="},
        {"foob", "MZXW6YQ="},      {"fooba", "MZXW6YTB"},      {"foobar", "MZXW6YTBOI======"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base32Encoding::ToString(bytesOf(c.plain)), c.encoded);
        EXPECT_EQ(Base32Encoding::ToBytes(c.encoded), bytesOf(c.plain));
    }
}

TEST(Base32EncodingTest, ReadsLowerCaseAndMissingFillAsTheSameBytes) {
    struct Case {
        const char* input;
        const char* why;
    };
    // Both rows carry foobar: 6 bytes are 48 bits, which take 10 characters of 5 bits, and the 2
    // spare bits are dropped.
    const Case cases[] = {
        {"mzxw6ytboi======", "lower case"},
        {"MzXw6YtBoI", "mixed case without the fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Base32Encoding::ToBytes(c.input), bytesOf("foobar"));
    }
}

TEST(Base32EncodingTest, EveryByteValueSurvivesTheRoundTrip) {
    // 256 bytes are 51 groups of 5 and one byte over, so the round trip also covers an incomplete
    // last group.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base32Encoding::ToBytes(Base32Encoding::ToString(all)), all);
}

TEST(Base32EncodingTest, RefusesEmptyInputAndCharactersOutsideTheAlphabet) {
    auto refusal = [](auto&& call) -> std::string {
        try {
            // Only std::invalid_argument is turned into text; another exception leaves the lambda
            // and fails the test. An accepted input gives a text that matches neither expected
            // message.
            call();
        } catch (const std::invalid_argument& refused) {
            return refused.what();
        }
        return "(accepted)";
    };
    EXPECT_EQ(refusal([] { Base32Encoding::ToBytes(""); }), "input");
    EXPECT_EQ(refusal([] { Base32Encoding::ToString({}); }), "input");
    struct Case {
        const char* input;
        const char* why;
    };
    const Case cases[] = {
        {"MZXW1===", "1 is not in the alphabet (it reads like I)"},
        {"MZXW8YQ=", "8 is not either"},
        {"MZ W6YQ=", "a space"},
        {"MZ=W6YQ=", "a fill character inside the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(refusal([&] { Base32Encoding::ToBytes(c.input); }), "Character is not a Base32 character.");
    }
}

}  // namespace
}  // namespace game
