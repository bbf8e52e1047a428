// The Windows programs on the console, under Wine in a pseudo-terminal whose
// screen is read back: Wine's console draws its screen buffer there. Line
// mode's text, trail's marks and report where the PC puts them, the quirk
// keys, the break, and the result left on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "example_runs.hpp"
#include "long_paste.hpp"
#include "obstacles.hpp"
#include "screen_search.hpp"
#include "session_waits.hpp"
#include "terminal_session.hpp"
#include "wine.hpp"

namespace {

using namespace windows_tests;
using namespace std::chrono_literals;

using trail_test::Cell;
using trail_test::obstacles;

// Wine starts slower than the programs it runs.
constexpr auto start_limit = 20s;

class OnTheConsole : public UnderWine<> {
  protected:
    static e2e::SessionOptions under_wine_on_terminal(std::vector<std::string> argv) {
        e2e::SessionOptions options;
        options.argv = under_wine(argv);
        return options;
    }

    static char cell(const e2e::TerminalSession& session, int row, int column) {
        const std::string text = session.row_text(row);
        return column < static_cast<int>(text.size()) ? text[column] : ' ';
    }

    // Wine's console takes the terminal's modes some time after the program
    // shows its first text: a key typed before then would be echoed by the
    // terminal too.
    static bool taking_keys(e2e::TerminalSession& session) {
        return session.wait_until([&] { return !session.echoes_typed_keys(); }, start_limit);
    }

    // fibonacci's prompt is shown and waits for a key.
    static bool at_the_prompt(e2e::TerminalSession& session) {
        return session.wait_for_text("Inserisci un numero compreso tra 3 e 9:", start_limit) &&
               taking_keys(session);
    }

    // The first row of the whole screen that starts with text, or -1.
    static int row_of(const e2e::TerminalSession& session, std::string_view text) {
        return e2e::row_starting_with(session, text, 25);
    }

    template <std::size_t count>
    static bool all_marked(const e2e::TerminalSession& session,
                           const std::array<Cell, count>& cells) {
        for (const Cell& c : cells) {
            if (cell(session, c.row, c.column) != '*') {
                return false;
            }
        }
        return true;
    }
};

TEST_F(OnTheConsole, FibonacciWritesItsLinesIntoTheConsolesFlow) {
    e2e::TerminalSession session(under_wine_on_terminal({FIBONACCI_PATH}));
    ASSERT_TRUE(at_the_prompt(session)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
    const std::vector<std::string>& screen = examples::example_run("fibonacci").screen;
    for (std::size_t row = 0; row < screen.size(); ++row) {
        EXPECT_EQ(session.row_text(static_cast<int>(row)), screen[row]) << session.screen_text();
    }
}

// cmd leaves "abc" on the line with no line break: average's TAB stops
// count from the console's column, as on the PC.
TEST_F(OnTheConsole, AveragesTabStopsCountFromTextLeftOnTheLine) {
    e2e::TerminalSession session(
        under_wine_on_terminal({"cmd", "/c", "<nul set /p =abc& " + windows_path(AVERAGE_PATH)}));
    const std::string prompt = "abcInserisci un numero [40-99]: ";
    ASSERT_TRUE(session.wait_for_text(prompt.substr(0, prompt.size() - 1), start_limit) &&
                taking_keys(session))
        << session.screen_text();
    // Each digit once the one before is echoed: keys typed ahead are flushed.
    session.type("7");
    ASSERT_TRUE(session.wait_for_row(0, prompt + "7")) << session.screen_text();
    session.type("5");
    ASSERT_TRUE(session.wait_for_row(0, prompt + "75      4Bh     113o    01001011"))
        << session.screen_text();
    // The other nine from column 0, as ever.
    const std::string next = "Inserisci un numero [40-99]: ";
    for (int row = 1; row <= 9; ++row) {
        ASSERT_TRUE(session.wait_for_row(row, next.substr(0, next.size() - 1)))
            << session.screen_text();
        session.type("4");
        ASSERT_TRUE(session.wait_for_row(row, next + "4")) << session.screen_text();
        session.type("0");
        ASSERT_TRUE(session.wait_for_row(row, next + "40 28h     050o    00101000"))
            << session.screen_text();
    }
    ASSERT_TRUE(session.wait_for_text("Press key to exit...")) << session.screen_text();
    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// Enter as the closing key: its CR takes the cursor back to the start of
// the closing line, and the prompt after the program still gets a line of
// its own below it.
TEST_F(OnTheConsole, FibonaccisClosingEnterLeavesTheLastLineStanding) {
    e2e::TerminalSession session(under_wine_on_terminal({FIBONACCI_PATH}));
    ASSERT_TRUE(at_the_prompt(session)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    session.type("\r");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
    EXPECT_EQ(session.row_text(2), "press any key...") << session.screen_text();
    EXPECT_EQ(session.cursor(), (e2e::Position{3, 0})) << session.screen_text();
}

// A character the keyboard's layout makes comes as its CP437 code: the
// box-drawing glyph is B8h, the digit 8 with bit 7 set, which the prompt takes.
TEST_F(OnTheConsole, ATypedCharacterComesAsItsCp437Code) {
    e2e::TerminalSession session(under_wine_on_terminal({FIBONACCI_PATH}));
    ASSERT_TRUE(at_the_prompt(session)) << session.screen_text();
    session.type("\u2555");
    ASSERT_TRUE(session.wait_for_row(1, "R = 21")) << session.screen_text();
    EXPECT_EQ(session.row_text(0), "Inserisci un numero compreso tra 3 e 9: 8");
}

TEST_F(OnTheConsole, TrailsMarksAndReportLandWhereThePcPutsThem) {
    e2e::TerminalSession session(under_wine_on_terminal({TRAIL_PATH}));
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, obstacles); }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("dds");
    const std::array<Cell, 3> trail{{{12, 41}, {12, 42}, {13, 42}}};
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, trail); }))
        << session.screen_text();
    EXPECT_EQ(cell(session, 12, 40), ' ');

    session.type("z");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    session.settle();
    EXPECT_EQ(session.row_text(14), "GameOver!");
    EXPECT_EQ(session.row_text(15), "Spostamenti a sn.    : 0000");
    EXPECT_EQ(session.row_text(16), "Spostamenti a dx.    : 0002");
    EXPECT_EQ(session.row_text(17), "Spostamenti in alto  : 0000");
    EXPECT_EQ(session.row_text(18), "Spostamenti in basso : 0001");
    EXPECT_EQ(session.row_text(19).substr(0, 27), "Spostamenti totali   : 0003");
    EXPECT_EQ(cell(session, 19, 66), '*'); // the obstacle sharing the row stays
    EXPECT_EQ(session.row_text(20), "press any key...");

    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
    // The page is the console's own: the result stays on it, whether or not
    // the line below it for the shell scrolled it up (Wine's console draws
    // its last change or not).
    const int report = row_of(session, "GameOver!");
    ASSERT_GE(report, 13) << session.screen_text();
    EXPECT_EQ(cell(session, report - 2, 41), '*') << session.screen_text();
    EXPECT_EQ(cell(session, report - 2, 42), '*');
    EXPECT_EQ(cell(session, report - 1, 42), '*');
    EXPECT_EQ(row_of(session, "press any key...x"), report + 6);
    EXPECT_TRUE(session.cursor_visible());
}

// What Wine's cmd runs in one console: the console's state, then a mark at
// row 12, column 41 beside trail's starting cell, then trail, then the
// console's state again.
std::string trail_between_states() {
    std::string line = windows_path(CONSOLE_STATE_PATH);
    for (int row = 1; row < 12; ++row) {
        line += "&echo.";
    }
    line += "&echo " + std::string(41, ' ') + "*";
    return line + "&" + windows_path(TRAIL_PATH) + "&" + windows_path(CONSOLE_STATE_PATH);
}

TEST_F(OnTheConsole, TrailsPageIsWhatTheConsoleShows) {
    e2e::TerminalSession session(under_wine_on_terminal({"cmd", "/c", trail_between_states()}));
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, obstacles); }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    // The obstacles land over the text, which stays beside them.
    const std::string state = session.row_text(0);
    ASSERT_EQ(state.substr(0, 10), "* console:") << session.screen_text();
    EXPECT_EQ(state.size(), 80U);
    EXPECT_EQ(state.back(), '*');
    // The mark already on the screen ends the game at the first move into it.
    session.type("d");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    EXPECT_EQ(session.row_text(13), "GameOver!");
    EXPECT_EQ(session.row_text(15), "Spostamenti a dx.    : 0001");

    // The console's state after trail is the one before: the text that the
    // obstacles left of the first.
    session.type("x");
    std::string state_after = "  console:" + state.substr(10, 69); // up to the obstacle at 79
    state_after.erase(state_after.find_last_not_of(' ') + 1);
    ASSERT_TRUE(session.wait_for_text(state_after)) << session.screen_text();
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
    // On a line of its own below the result, which stays.
    const int result = row_of(session, "press any key...x");
    ASSERT_GE(result, 0) << session.screen_text();
    EXPECT_GT(row_of(session, state_after), result) << session.screen_text();
}

// The program run on the console with the keys typed ahead as its key
// events; the keys it leaves there are written after it, on a line of their
// own, as the next program would read them.
e2e::SessionOptions with_keys_typed_ahead(const std::string& keys, const char* program) {
    // Tests run side by side, each in a process of its own.
    const std::string path = testing::TempDir() + "console_keys_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << keys;
    e2e::SessionOptions options;
    options.argv = under_wine({CONSOLE_KEYS_PATH, windows_path(path), windows_path(program)});
    return options;
}

// Every move of a paste far beyond the ring is counted, and q, the closing
// key after it, ends the game.
TEST_F(OnTheConsole, TrailCountsEveryMoveOfALongPasteTypedAhead) {
    e2e::TerminalSession session(with_keys_typed_ahead(trail_test::long_paste() + "q", TRAIL_PATH));
    ASSERT_TRUE(session.wait_for_text("press any key...q", start_limit)) << session.screen_text();
    for (const std::string_view line : trail_test::long_paste_report) {
        EXPECT_TRUE(session.wait_for_text(line)) << session.screen_text();
    }
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// Keys typed after fibonacci's last read stay in the console for the next
// program, as cmd would read them.
TEST_F(OnTheConsole, KeysAfterTheLastReadStayForTheNextProgram) {
    e2e::TerminalSession session(with_keys_typed_ahead("8xdir", FIBONACCI_PATH));
    ASSERT_TRUE(session.wait_for_text("keys left:dir", start_limit)) << session.screen_text();
    EXPECT_EQ(session.row_text(2), "press any key...x") << session.screen_text();
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// A Ctrl-C typed as a key breaks wherever a break test finds it, and the
// break takes it out of the console's input with the keys before it: cmd's
// next command is the keys typed after it, whole.
struct TypedBreak {
    const char* name;
    std::string keys; // "dir" follows them
    const char* program;

    friend void PrintTo(const TypedBreak& typed, std::ostream* out) { *out << typed.name; }
};

class BreakTypedAhead : public OnTheConsole, public testing::WithParamInterface<TypedBreak> {};

TEST_P(BreakTypedAhead, TakesItsCtrlCOutOfTheConsole) {
    e2e::TerminalSession session(
        with_keys_typed_ahead(GetParam().keys + "dir", GetParam().program));
    const auto status = session.wait_exit(start_limit);
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 130);
    ASSERT_TRUE(session.wait_for_text("keys left:")) << session.screen_text();
    const int row = row_of(session, "  keys left:");
    ASSERT_GE(row, 0) << session.screen_text();
    EXPECT_EQ(session.row_text(row), "  keys left:dir") << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(
    OnEachPath, BreakTypedAhead,
    testing::Values(
        // Found while it writes: marquee's only way out.
        TypedBreak{"marquee_running", "b\x03", MARQUEE_PATH},
        // Behind more keys than the ring holds, which go with it.
        TypedBreak{"marquee_behind_a_full_ring", "b" + std::string(400, 'x') + "\x03",
                   MARQUEE_PATH},
        // Typed with a move, behind it: the look right after the read finds it.
        TypedBreak{"trail_with_a_move", "d\x03", TRAIL_PATH},
        // At the prompt's text, before the keys in front of it are read.
        TypedBreak{"fibonacci_at_its_prompt", "8\x03", FIBONACCI_PATH}),
    [](const testing::TestParamInfo<TypedBreak>& info) { return info.param.name; });

// trail's quirks: Ctrl-Left moves down, Ctrl-Home up, Ctrl-F4 left, Ctrl-F7
// right, Alt+3 ends the game.
TEST_F(OnTheConsole, TrailsQuirkKeysHold) {
    e2e::TerminalSession session(under_wine_on_terminal({TRAIL_PATH}));
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, obstacles); }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("\x1b[1;5D");  // Ctrl-Left: down
    session.type("\x1b[1;5S");  // Ctrl-F4: left
    session.type("\x1b[1;5H");  // Ctrl-Home: up
    session.type("\x1b[1;5H");  // Ctrl-Home: up
    session.type("\x1b[18;5~"); // Ctrl-F7: right
    const std::array<Cell, 5> trail{{{13, 40}, {13, 39}, {12, 39}, {11, 39}, {11, 40}}};
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, trail); }))
        << session.screen_text();
    session.type("\x1b"
                 "3"); // Alt+3: the end
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    EXPECT_TRUE(session.wait_for_text("Spostamenti totali   : 0005")) << session.screen_text();
}

// A Ctrl-C typed is a key on a Windows console and a console event under
// Wine: either way marquee ends with 130, its column counter on the screen.
TEST_F(OnTheConsole, MarqueeRunsUntilCtrlCThenEndsWith130) {
    e2e::TerminalSession session(under_wine_on_terminal({MARQUEE_PATH}));
    ASSERT_TRUE(session.wait_until([&] { return cell(session, 12, 40) == '$'; }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("b");
    ASSERT_TRUE(session.wait_until([&] { return cell(session, 12, 40) != '$'; }))
        << session.screen_text();
    session.type("\x03");
    const auto status = session.wait_exit(10s);
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 130);
    EXPECT_TRUE(session.cursor_visible());
}

// On a console one row short of the page, the window follows the cursor:
// with the head on the page's last row it shows rows 1 to 24.
TEST_F(OnTheConsole, AShortConsoleShowsTheRowsThatHoldTheCursor) {
    e2e::SessionOptions options = under_wine_on_terminal({TRAIL_PATH});
    options.rows = 24;
    e2e::TerminalSession session(options);
    const std::array<Cell, 3> top_rows{{{0, 0}, {0, 79}, {1, 25}}};
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, top_rows); }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type(std::string(12, 's')); // from row 12 down to 24, the page's last
    // Page row r on the console's row r - 1.
    const std::array<Cell, 5> shifted{{{23, 0}, {23, 40}, {23, 79}, {0, 25}, {12, 40}}};
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, shifted); }))
        << session.screen_text();
    EXPECT_EQ(cell(session, 1, 13), '*') << session.screen_text(); // page row 2
    // The report from the head's row scrolls the page up; its last line,
    // the prompt, is on the page's last row.
    session.type("z");
    ASSERT_TRUE(session.wait_for_row(23, "press any key...")) << session.screen_text();
    EXPECT_EQ(session.row_text(17), "GameOver!") << session.screen_text();
    EXPECT_EQ(session.row_text(22), "Spostamenti totali   : 0012");
    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// On a console taller than the page, what the shell writes after trail
// starts on the row below the page's last, which keeps its obstacles.
TEST_F(OnTheConsole, ATallConsoleGivesTheShellTheRowBelowThePage) {
    e2e::SessionOptions options =
        under_wine_on_terminal({"cmd", "/c", windows_path(TRAIL_PATH) + "&echo next"});
    options.rows = 30;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, obstacles); }, start_limit))
        << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("z");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    session.type("x");
    ASSERT_TRUE(session.wait_for_text("next")) << session.screen_text();
    EXPECT_EQ(session.row_text(25), "next") << session.screen_text();
    EXPECT_EQ(cell(session, 24, 0), '*');
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// An argument is echoed on the console as the characters it holds.
TEST_F(OnTheConsole, AnArgumentIsEchoedAsItsCharacters) {
    for (const std::string argument : {"caffè", "привет"}) {
        e2e::SessionOptions options = under_wine_on_terminal({FIBONACCI_PATH, argument});
        options.env = {"LC_ALL=C.UTF-8"};
        e2e::TerminalSession session(options);
        ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 2, start_limit));
        EXPECT_TRUE(
            session.wait_for_text("fibonacci: unexpected argument '" + argument + "' (try --help)"))
            << session.screen_text();
    }
}

// CONSOLE_TRACE naming the console, by any of its names, is refused: the
// program runs untraced, its text alone on the screen.
class ConsoleAsTrace : public OnTheConsole, public testing::WithParamInterface<const char*> {};

TEST_P(ConsoleAsTrace, IsRefused) {
    const std::string name = GetParam();
    e2e::SessionOptions options = under_wine_on_terminal({FIBONACCI_PATH});
    options.env = {"CONSOLE_TRACE=" + name};
    e2e::TerminalSession session(options);
    ASSERT_TRUE(at_the_prompt(session)) << session.screen_text();
    EXPECT_EQ(session.row_text(0), "fibonacci: no trace: cannot write to " + name +
                                       ": it is the console the program uses");
    session.type("8x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
    EXPECT_EQ(row_of(session, "#"), -1) << session.screen_text();
    EXPECT_EQ(session.row_text(1), "Inserisci un numero compreso tra 3 e 9: 8")
        << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(ByEachName, ConsoleAsTrace,
                         testing::Values("CON", "CONOUT$", "\\\\.\\CON", "C:\\CON", "con"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::to_string(info.index);
                         });

// A trace name that cannot be written is said on the console in the
// characters it holds, whatever the console's code page.
TEST_F(OnTheConsole, ARefusedTraceNameIsShownAsItsCharacters) {
    const std::string path = "Z:\\нет\\Привет.txt";
    e2e::SessionOptions options = under_wine_on_terminal({FIBONACCI_PATH});
    options.env = {"LC_ALL=C.UTF-8", "CONSOLE_TRACE=" + path};
    e2e::TerminalSession session(options);
    ASSERT_TRUE(at_the_prompt(session)) << session.screen_text();
    EXPECT_TRUE(
        session.row_text(0).starts_with("fibonacci: no trace: cannot write to " + path + ": "))
        << session.screen_text();
    session.type("8x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

} // namespace

// The console operations' scenarios (tests/e2e/driver) on the console.
class DriverOnTheConsole : public OnTheConsole {
  protected:
    static e2e::SessionOptions driver(const char* scenario) {
        return under_wine_on_terminal({CONSOLE_DRIVER_PATH, scenario});
    }
};

// The driver's row 0: cells in attributes 07h, 1Eh, 4Fh, 70h, 8Ah, 00h, 0Ch,
// 07h, drawn in the console's colours, which Wine's console gives the
// terminal by number; the PC's blink is not shown.
TEST_F(DriverOnTheConsole, CellsTakeTheirAttributesColours) {
    e2e::TerminalSession session(driver("colours"));
    ASSERT_TRUE(session.wait_for_text("coloured", start_limit)) << session.screen_text();
    const int row = row_of(session, "01234567");
    ASSERT_GE(row, 0) << session.screen_text();
    // The normal attribute is the console's own, which Wine shows as the terminal's.
    const std::array<e2e::CellLook, 8> looks{
        e2e::CellLook{},
        e2e::CellLook{.foreground = 11, .background = 4},
        e2e::CellLook{.foreground = 15, .background = 1},
        e2e::CellLook{.foreground = 0, .background = 7},
        e2e::CellLook{.foreground = 10, .background = 0},
        e2e::CellLook{.foreground = 0, .background = 0},
        e2e::CellLook{.foreground = 9, .background = 0},
        e2e::CellLook{},
    };
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(session.cell_look(row, column), looks[column]) << "column " << column;
    }
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

TEST_F(DriverOnTheConsole, ShowCursorShowsTheConsolesCursorAgain) {
    e2e::TerminalSession session(driver("show_cursor"));
    ASSERT_TRUE(session.wait_for_text("hidden", start_limit)) << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    EXPECT_TRUE(session.wait_until([&] { return !session.cursor_visible(); }))
        << session.screen_text();
    session.type("x");
    ASSERT_TRUE(session.wait_for_text("hidden shown")) << session.screen_text();
    EXPECT_TRUE(session.wait_until([&] { return session.cursor_visible(); }))
        << session.screen_text();
    session.type("x");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}

// A key typed while the program polls is seen, and an extended key's scan
// code waits once its 0 is read.
TEST_F(DriverOnTheConsole, KeysTypedWhileTheProgramPollsAreSeen) {
    e2e::TerminalSession session(driver("polled_keys_on_the_page"));
    ASSERT_TRUE(session.wait_for_text("polling", start_limit)) << session.screen_text();
    ASSERT_TRUE(taking_keys(session)) << session.screen_text();
    session.type("a");
    ASSERT_TRUE(session.wait_for_text("61h")) << session.screen_text();
    session.type("\x1b[A");
    ASSERT_TRUE(session.wait_for_text("00h waits 48h")) << session.screen_text();
    session.type(".");
    ASSERT_NO_FATAL_FAILURE(e2e::expect_exit_code(session, 0, 10s));
}
