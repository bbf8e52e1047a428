// Outside input repeated in a message: text stays as it is, and nothing a
// terminal would act on reaches it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "core/message_text.hpp"

namespace console::platform {
namespace {

struct Shown {
    const char* name;
    std::string_view outside;
    std::string_view shown;
};

void PrintTo(const Shown& c, std::ostream* out) {
    *out << c.name;
}

constexpr Shown cases[] = {
    {"ascii", "trace-1.txt ~/a b", "trace-1.txt ~/a b"},
    {"utf8_two_three_four_bytes", "caffè привет €𝄞", "caffè привет €𝄞"},
    {"no_break_space_first_printable_above_c1", "\xC2\xA0", "\xC2\xA0"},
    {"escape_sequence_and_line_break", "a\x1b[31mred\nline2", "a\\x1b[31mred\\nline2"},
    {"tab_cr_bell_backspace", "\t\r\a\b", "\\t\\r\\x07\\x08"},
    {"delete", "\x7f", "\\x7f"},
    {"nul", std::string_view("a\0b", 3), "a\\x00b"},
    // CSI and OSC as UTF-8 characters, which a terminal may act on.
    {"c1_controls_in_utf8",
     "\xC2\x9B"
     "2J\xC2\x9D",
     "\\xc2\\x9b2J\\xc2\\x9d"},
    {"bytes_of_no_character", "\x9b\xff\xfe", "\\x9b\\xff\\xfe"},
    {"cut_sequence", "caff\xC3", "caff\\xc3"},
    {"stray_continuation", "a\x80z", "a\\x80z"},
    {"overlong_slash", "\xC0\xAF", "\\xc0\\xaf"},
    {"overlong_three_bytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"past_the_last_code_point", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    // The lead of a malformed sequence goes alone; the next byte starts afresh.
    {"lead_then_ascii",
     "\xE2"
     "ab",
     "\\xe2ab"},
};

class MessageText : public ::testing::TestWithParam<Shown> {};

TEST_P(MessageText, ShowsTextAndEscapesTheRest) {
    EXPECT_EQ(message_text(GetParam().outside), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MessageText, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Shown>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace console::platform
