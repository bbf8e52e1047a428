/*
 * Checks the encoder and the decoder against bytes written out by hand, so that an error shared by
 * both cannot hide. One table holds the codes at the edges of each length and is used in both
 * directions; the other holds sequences that must be refused. The last test decodes whole texts,
 * with and without stray bytes.
 */
#include "utf8.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace test_support {
namespace {

// bytes is a std::string, so that the encoding of U+0000, one zero byte, keeps its length.
struct Encoded {
    const char* name;
    char32_t code;
    std::string bytes;
};

void PrintTo(const Encoded& encoded, std::ostream* out) {
    *out << encoded.name;
}

// The first and last code of each length.
const Encoded encodings[] = {
    {"nul", U'\0', std::string(1, '\0')},
    {"last_of_one_byte", U'\x7F', "\x7F"},
    {"first_of_two_bytes", U'\u0080', "\xC2\x80"},
    {"last_of_two_bytes", U'\u07FF', "\xDF\xBF"},
    {"first_of_three_bytes", U'\u0800', "\xE0\xA0\x80"},
    {"last_of_three_bytes", U'\uFFFF', "\xEF\xBF\xBF"},
    {"first_of_four_bytes", U'\U00010000', "\xF0\x90\x80\x80"},
    {"last_code_point", U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
};

class Utf8Encodings : public ::testing::TestWithParam<Encoded> {};

TEST_P(Utf8Encodings, EncodeAndDecodeBothWays) {
    const Encoded& encoded = GetParam();
    // Built from a count and a code, since U+0000 in a literal's place would end the text.
    EXPECT_EQ(to_utf8(std::u32string(1, encoded.code)), encoded.bytes);
    // The "z" behind the character must not count towards its length.
    const auto decoded = first_utf8_character(encoded.bytes + "z");
    // Stops before the optional is read when nothing was decoded.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->code, encoded.code);
    EXPECT_EQ(decoded->length, encoded.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, Utf8Encodings, ::testing::ValuesIn(encodings),
                         [](const ::testing::TestParamInfo<Encoded>& info) {
                             return std::string(info.param.name);
                         });

// bytes must begin no character; what may follow them is not tested here.
struct Malformed {
    const char* name;
    std::string bytes;
};

void PrintTo(const Malformed& malformed, std::ostream* out) {
    *out << malformed.name;
}

// Each overlong form decodes to the highest code of the next shorter length: C1 BF to 0x7F, E0 9F
// BF to 0x7FF, F0 8F BF BF to 0xFFFF. The surrogate is the first, 0xD800, and F4 90 80 80 is
// 0x110000, one past the last code.
const Malformed malformed[] = {
    {"empty", ""},
    {"lone_continuation", "\x80"},
    {"cut_short", "\xE2\x82"},
    {"ascii_in_place_of_a_continuation", "\xE2\x28\xA1"},
    {"overlong_two_bytes", "\xC1\xBF"},
    {"overlong_three_bytes", "\xE0\x9F\xBF"},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF"},
    {"surrogate", "\xED\xA0\x80"},
    {"past_the_last_code_point", "\xF4\x90\x80\x80"},
    {"lead_of_five_bytes", "\xF8\x88\x80\x80\x80"},
};

class Utf8Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Utf8Malformed, BeginsNoCharacter) {
    EXPECT_FALSE(first_utf8_character(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Malformed, ::testing::ValuesIn(malformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             // Used in the test's name, which allows only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

TEST(Utf8Text, DecodesEveryCharacterAndMarksEachStrayByte) {
    // One character of each length, from one byte to four, with no gap between them.
    EXPECT_EQ(from_utf8("a\xC3\xA9\xE2\x94\x82\xF0\x9F\x98\x80"), U"a\u00E9\u2502\U0001F600");
    // 80 is a stray continuation. E2 94 lacks its third byte, as z is none, so E2 fails, then 94
    // on its own: three marks in all, and z survives.
    EXPECT_EQ(from_utf8("a\x80\xE2\x94z"), U"a\uFFFD\uFFFD\uFFFDz");
}

} // namespace
} // namespace test_support
