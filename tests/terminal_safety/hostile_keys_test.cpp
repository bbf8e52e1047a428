// Keys that would be control sequences if sent on as bytes, echoed by the
// programs' closing read and by a console that echoes every key, and every
// code put into a cell: the terminal receives glyphs, and the screen, its
// modes and its title stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cell_echo_layout.hpp"
#include "programs.hpp"
#include "screen_rows.hpp"
#include "session_waits.hpp"
#include "support/utf8.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;
using namespace cell_echo_layout;

constexpr int screen_rows = 25;
constexpr std::string_view leave_alternate_screen = "\x1b[?1049l";

// Pieces typed one after another, each once the program has taken the one
// before: a lone ESC is a key only once the decoder's wait for more ran out.
struct HostileKey {
    const char* name;
    std::vector<std::string> pieces;
};

void type_pieces(e2e::TerminalSession& session, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        session.type(piece);
        session.settle(80ms);
    }
}

// What the terminal received since from, checked in two parts: the frames
// while the program ran, then the hand-back when it ended (from_own_screen:
// the program had left the main screen for a screen of its own).
void expect_no_injection(const e2e::TerminalSession& session, std::size_t from, bool utf8,
                         bool ended, bool from_own_screen = true) {
    const std::string_view bytes = std::string_view(session.received()).substr(from);
    ended = ended && from_own_screen;
    const std::size_t hand_back = ended ? bytes.find(leave_alternate_screen) : bytes.npos;
    if (ended) {
        EXPECT_NE(hand_back, bytes.npos) << "no hand-back in \"" << escaped(bytes) << "\"";
    }
    for (const std::string& found :
         unexpected_controls(bytes.substr(0, hand_back), utf8, Stage::running)) {
        ADD_FAILURE() << "while running: " << found;
    }
    if (hand_back != bytes.npos) {
        for (const std::string& found :
             unexpected_controls(bytes.substr(hand_back), utf8, Stage::leaving)) {
            ADD_FAILURE() << "when ending: " << found;
        }
    }
}

// The final page, written to the main screen, may have scrolled it: rows
// line up by the row that holds marker.
void expect_final_page(const e2e::TerminalSession& session, const std::vector<std::string>& page,
                       std::string_view marker) {
    const auto marked = std::find_if(page.begin(), page.end(), [&](const std::string& row) {
        return row.find(marker) != std::string::npos;
    });
    ASSERT_NE(marked, page.end());
    int shown_at = -1;
    for (int row = 0; row < screen_rows && shown_at < 0; ++row) {
        if (session.row_text(row) == *marked) {
            shown_at = row;
        }
    }
    ASSERT_GE(shown_at, 0) << "\"" << *marked << "\" not on\n" << session.screen_text();
    const int shift = static_cast<int>(marked - page.begin()) - shown_at;
    for (int row = std::max(0, shift); row < static_cast<int>(page.size()); ++row) {
        EXPECT_EQ(session.row_text(row - shift), page[static_cast<std::size_t>(row)])
            << "page row " << row << " on\n"
            << session.screen_text();
    }
}

// ---- The programs' closing read_key_echo ----

struct ClosingWait {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&);
    const char* keys; // from the first screen to the closing text
    bool own_screen;  // the page mode's screen; else the text is in the main flow
};

const ClosingWait closing_waits[] = {
    {"trail", trail_path, trail_obstacles_shown, "ddsz", true},
    {"pairsum", pairsum_path, pairsum_prompt_shown, "112a", false},
    {"complement", complement_path, complement_prompt_shown, "112", false},
    {"fibonacci", fibonacci_path, fibonacci_prompt_shown, "5", false},
};

struct ClosingKey {
    HostileKey key;
    std::string echo; // what the closing row shows after its text; empty: nothing
};

// The decoder drops sequences that are no key whole, so x then ends the wait.
const ClosingKey closing_keys[] = {
    {{"lone_escape", {"\x1b"}}, "\u2190"},
    {{"code_9Bh_the_c1_csi", {"\u00a2"}}, "\u00a2"},
    {{"code_80h_first_c1", {"\u00c7"}}, "\u00c7"},
    {{"code_9Fh_last_c1", {"\u0192"}}, "\u0192"},
    {{"erase_screen_sequence", {"\x1b[2J", "x"}}, "x"},
    {{"leave_alternate_screen_sequence", {"\x1b[?1049l", "x"}}, "x"},
    // A terminal's string, as its replies come: dropped whole up to its BEL.
    {{"title_sequence", {"\x1b]0;title\a", "x"}}, "x"},
    {{"carriage_return", {"\r"}}, ""},
    {{"backspace", {"\x7f"}}, ""},
};

void PrintTo(const ClosingWait& wait, std::ostream* out) {
    *out << wait.name;
}

void PrintTo(const ClosingKey& key, std::ostream* out) {
    *out << key.key.name;
}

class ClosingEcho : public ::testing::TestWithParam<std::tuple<ClosingWait, ClosingKey>> {};

TEST_P(ClosingEcho, ShowsTheKeyAsAGlyphAndKeepsTheScreen) {
    // Not a structured binding: lambdas below capture them, which older clang refuses.
    const ClosingWait& program = std::get<0>(GetParam());
    const ClosingKey& closing_key = std::get<1>(GetParam());
    e2e::TerminalSession session(started(program.path));
    ASSERT_TRUE(session.wait_until([&] { return program.ready(session); }, startup))
        << session.screen_text();
    session.type(program.keys);
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.settle();
    std::vector<std::string> page = rows(session, 0, screen_rows - 1);
    const auto closing_row = std::find_if(page.begin(), page.end(), [](const std::string& row) {
        return row.starts_with(closing_text);
    });
    ASSERT_NE(closing_row, page.end());
    if (!closing_key.echo.empty()) {
        *closing_row = with_glyph_at(*closing_row, closing_text.size(), closing_key.echo);
    }
    const std::size_t from = session.received().size();

    type_pieces(session, closing_key.key.pieces);
    ASSERT_NO_FATAL_FAILURE(expect_exit_code(session, 0));
    expect_no_injection(session, from, true, true, program.own_screen);
    expect_final_page(session, page, closing_text);
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndKeys, ClosingEcho,
                         ::testing::Combine(::testing::ValuesIn(closing_waits),
                                            ::testing::ValuesIn(closing_keys)),
                         [](const ::testing::TestParamInfo<ClosingEcho::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).key.name;
                         });

// ---- A console that puts every code into cells and echoes every key ----

struct Locale {
    const char* name;
    const char* value;
    bool utf8;
};

constexpr Locale utf8_locale{"utf8", "C.UTF-8", true};
constexpr Locale plain_locale{"posix", "C", false};

e2e::SessionOptions cell_echo(const Locale& locale) {
    e2e::SessionOptions options = started(CELL_ECHO_PATH);
    options.locale = locale.value;
    return options;
}

bool echo_prompt_shown(const e2e::TerminalSession& session) {
    return session.row_text(echo_row) == echo_prompt.substr(0, echo_prompt.size() - 1);
}

// Every code's glyph as put_cell drew it.
std::u32string cell_glyphs(const e2e::TerminalSession& session) {
    std::u32string glyphs;
    for (int row = 0; row < cell_rows; ++row) {
        glyphs += row_cells(session, row, codes_per_row).substr(0, codes_per_row);
    }
    return glyphs;
}

bool is_control(char32_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

void PrintTo(const Locale& locale, std::ostream* out) {
    *out << locale.value;
}

class CellContents : public ::testing::TestWithParam<Locale> {};

TEST_P(CellContents, EveryCodeIsDrawnAsAGlyph) {
    const Locale& locale = GetParam();
    e2e::TerminalSession session(cell_echo(locale));
    ASSERT_TRUE(session.wait_until([&] { return echo_prompt_shown(session); }, startup))
        << session.screen_text();
    session.settle();

    const std::u32string glyphs = cell_glyphs(session);
    ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(code_count));
    for (int code = 0; code < code_count; ++code) {
        EXPECT_FALSE(is_control(glyphs[code]))
            << "code " << code << " drawn as U+" << std::hex << static_cast<unsigned>(glyphs[code]);
    }
    if (locale.utf8) {
        // Distinct pictographs, but for the two blanks 0 and 32.
        std::u32string sorted = glyphs;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), code_count - 1);
        EXPECT_EQ(glyphs[7], U'\u2022');   // BEL
        EXPECT_EQ(glyphs[8], U'\u25d8');   // BS
        EXPECT_EQ(glyphs[13], U'\u266a');  // CR
        EXPECT_EQ(glyphs[14], U'\u266b');  // SO
        EXPECT_EQ(glyphs[27], U'\u2190');  // ESC
        EXPECT_EQ(glyphs[128], U'\u00c7'); // first of the C1 range
        EXPECT_EQ(glyphs[155], U'\u00a2'); // CSI in the C1 range
        EXPECT_EQ(glyphs[159], U'\u0192'); // last of the C1 range
    } else {
        for (int code = 0; code < code_count; ++code) {
            const bool ascii = code == 0 || (code >= 0x20 && code < 0x7F);
            EXPECT_EQ(glyphs[code], ascii ? (code == 0 ? U' ' : char32_t(code)) : U'?')
                << "code " << code;
        }
    }

    // Console output shows the same glyphs for every code the teletype does
    // not act on. (Without UTF-8 those rows are runs of '?', which the display
    // sends as repeats that the emulator misplaces at the right margin.)
    if (locale.utf8) {
        std::u32string shown;
        for (int row = written_first_row; row <= written_last_row; ++row) {
            shown += row_cells(session, row, e2e::SessionOptions{}.columns);
        }
        std::u32string expected;
        for (int code = 0; code < code_count; ++code) {
            if (!moves_the_cursor(code)) {
                expected += glyphs[code];
            }
        }
        EXPECT_EQ(test_support::to_utf8(shown.substr(0, expected.size())),
                  test_support::to_utf8(expected));
    }

    // Past the frame's own erase, as an echo reaches it.
    const std::size_t erase = session.received().find("\x1b[2J");
    ASSERT_NE(erase, std::string::npos);
    expect_no_injection(session, erase + 4, locale.utf8, false);
}

INSTANTIATE_TEST_SUITE_P(Locales, CellContents, ::testing::Values(utf8_locale, plain_locale),
                         [](const ::testing::TestParamInfo<Locale>& info) {
                             return std::string(info.param.name);
                         });

struct EchoCase {
    HostileKey key;
    std::string echo_row; // the echo row once the keys and a final '.' were echoed
};

const EchoCase echo_cases[] = {
    {{"erase_screen_sequence", {"\x1b[2J."}}, "echo: ."},
    {{"leave_alternate_screen_sequence", {"\x1b[?1049l."}}, "echo: ."},
    {{"title_sequence", {"\x1b]0;title\a."}}, "echo: ."},
    {{"lone_escape_then_erase_text", {"\x1b", "[2J."}}, "echo: \u2190[2J."},
    {{"c1_codes", {"\u00c7\u00a2\u0192."}}, "echo: \u00c7\u00a2\u0192."},
    {{"shift_out_shift_in_enquiry", {"\x0e\x0f\x05."}}, "echo: \u266b\u263c\u2663."},
    {{"carriage_return", {"ab\r."}}, ".cho: ab"},
    {{"backspace", {"ab\x7f."}}, "echo: a."},
    {{"bell", {"\a."}}, "echo: ."},
};

void PrintTo(const EchoCase& echo, std::ostream* out) {
    *out << echo.key.name;
}

class EchoedKeys : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoedKeys, LeaveTheScreenAndItsModes) {
    const EchoCase& echo = GetParam();
    e2e::TerminalSession session(cell_echo(utf8_locale));
    ASSERT_TRUE(session.wait_until([&] { return echo_prompt_shown(session); }, startup))
        << session.screen_text();
    session.settle();
    const std::vector<std::string> before = rows(session, 0, echo_row - 1);
    const std::size_t from = session.received().size();

    type_pieces(session, echo.key.pieces);
    ASSERT_TRUE(session.wait_for_row(echo_row, echo.echo_row)) << session.screen_text();
    EXPECT_EQ(rows(session, 0, echo_row - 1), before) << session.screen_text();
    EXPECT_TRUE(session.alternate_screen());

    const std::vector<std::string> page = rows(session, 0, echo_row);
    session.type("\x03");
    ASSERT_NO_FATAL_FAILURE(expect_exit_code(session, 130));
    expect_no_injection(session, from, true, true);
    expect_final_page(session, page, echo.echo_row);
}

INSTANTIATE_TEST_SUITE_P(Keys, EchoedKeys, ::testing::ValuesIn(echo_cases),
                         [](const ::testing::TestParamInfo<EchoCase>& info) {
                             return std::string(info.param.key.name);
                         });

} // namespace
} // namespace terminal_safety
