// The reader of terminal bytes tells a display's own frames from what a
// control code sent on unchanged would do.
#include <gtest/gtest.h>

#include <ostream>

#include "terminal_bytes.hpp"

namespace terminal_safety {
namespace {

// One stream of terminal bytes, how to read it, and the verdict expected. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct Bytes {
    const char* name;
    std::string bytes;
    bool utf8;
    Stage stage;
    bool clean;
};

// The stage decides some verdicts: \x1b[?1049l passes in hand_back while leaving, and is reported
// in leave_alternate_screen while running. A lone \x9b must be reported in both readings, as a C1
// byte and as malformed UTF-8.
const Bytes cases[] = {
    {"frame", "\x1b[15;7H\x1b(B\x1b[m\x1b[?25l\xe2\x86\x90\r\b\a", true, Stage::running, true},
    {"hand_back", "\x1b[?12l\x1b[?25h\x1b[?1049l\x1b[23;0;0t\r\x1b[?1l\x1b>page\r\n", true,
     Stage::leaving, true},
    {"erase", "\x1b[2J", true, Stage::running, false},
    {"title", "\x1b]0;title\a", true, Stage::leaving, false},
    {"leave_alternate_screen", "\x1b[?1049l", true, Stage::running, false},
    {"title_stack", "\x1b[23;0;0t", true, Stage::running, false},
    {"c1_csi_encoded", "\xc2\x9b", true, Stage::running, false},
    {"raw_csi_byte", "\x9b", false, Stage::running, false},
    {"raw_csi_byte_malformed_utf8", "\x9b", true, Stage::running, false},
    {"shift_out", "\x0e", true, Stage::running, false},
    {"line_drawing_set", "\x1b(0", true, Stage::running, false},
    {"cut_off_sequence", "\x1b[12", true, Stage::running, false},
};

void PrintTo(const Bytes& c, std::ostream* out) {
    *out << c.name;
}

class UnexpectedControls : public ::testing::TestWithParam<Bytes> {};

TEST_P(UnexpectedControls, FoundOnlyWhereAControlLeaked) {
    const Bytes& c = GetParam();
    // Compares just whether the list is empty, so a finding may be reworded without touching these
    // cases.
    EXPECT_EQ(unexpected_controls(c.bytes, c.utf8, c.stage).empty(), c.clean) << escaped(c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Bytes, UnexpectedControls, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Bytes>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
