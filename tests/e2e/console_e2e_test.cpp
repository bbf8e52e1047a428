// The console operations on the real host, watched through an 80x25 terminal.
#include "terminal_session.hpp"

#include <csignal>
#include <gtest/gtest.h>

#include "session_waits.hpp"
#include "support/run_to_end.hpp"

namespace e2e {
namespace {

// Passes the scenario's name as the driver's single argument. A name missing from the driver's
// table makes it print an error and return 2, so a misspelling shows up as a failed first wait in
// the test.
SessionOptions driver(const std::string& scenario) {
    SessionOptions options;
    options.argv = {DRIVER_PATH, scenario};
    return options;
}

// The scenario scrolls the page twice after its last set_cursor to an upper row: by the line feed
// after "bottom" and by W's wrap at column 79. So what was written on row 2 is expected on row 0,
// the XY of row 4 on row 2, and "bottom" on row 22.
TEST(ConsoleOutput, TabWrapAndScrollLandWhereThePcPutsThem) {
    TerminalSession session(driver("teletype"));
    // V is the last character the scenario writes, so the page is compared after it has arrived.
    // The first wait gets the startup limit because it also covers the driver's launch.
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(24) == "V"; }, startup))
        << session.screen_text();
    // Tab stops are 8 columns apart: B stands at column 8, C at 32 after a tab from 31, and D at
    // 40 after a tab from 33, which leaves 7 blanks between them. Blank rows are listed too, so
    // stray output on them fails the test.
    const std::string expected[25] = {
        "A       B",
        std::string(32, ' ') + "C" + std::string(7, ' ') + "D",
        std::string(78, ' ') + "XY",
        "Z",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "bottom",
        "last" + std::string(75, ' ') + "W",
        "V",
    };
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(session.row_text(row), expected[row]) << "row " << row << "\n"
                                                        << session.screen_text();
    }
    // V went to column 0 of the last row, which leaves the cursor one column on.
    EXPECT_EQ(session.cursor(), (Position{24, 1})) << session.screen_text();
    EXPECT_TRUE(session.alternate_screen());
    session.type("x");
    expect_exit_code(session, 0);
}

// put_cell(13) has to show code page 437's note sign, not act as a carriage return. A P in the
// bottom right corner must leave "top" on row 0, where teletype output would wrap and scroll it
// away.
TEST(ConsoleOutput, PutCellAtTheLastCellDoesNotScroll) {
    TerminalSession session(driver("put_cell"));
    ASSERT_TRUE(session.wait_for_row(24, std::string(78, ' ') + "\u266aP", startup))
        << session.screen_text();
    EXPECT_EQ(session.row_text(0), "top") << session.screen_text();
    // The scenario set the cursor to row 24, column 79 before the last put_cell, and it is
    // expected still there: put_cell does not advance it. It is waited for, as the cursor's place
    // may reach the terminal after the text.
    EXPECT_TRUE(session.wait_until([&] {
        return session.cursor() == Position{24, 79};
    })) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

TEST(ConsoleOutput, HideCursorHidesTheTerminalsCursor) {
    TerminalSession session(driver("hide_cursor"));
    ASSERT_TRUE(session.wait_for_text("hidden", startup)) << session.screen_text();
    // Waited for apart from the text, since the two may not arrive in the same read.
    EXPECT_TRUE(session.wait_until([&] { return !session.cursor_visible(); }))
        << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

// The window of a smaller terminal holds the cursor's row and column; the
// teletype scenario ends with the cursor at row 24, column 1, under "V".
TEST(ConsoleDisplay, SmallTerminalShowsTheWindowThatHoldsTheCursorThenRedrawsOnResize) {
    // With 20 rows, page row 24 has to appear on terminal row 19, so the window starts at page row
    // 24 - 19 = 5. Column 1 lies within the first 60 columns.
    SessionOptions options = driver("teletype");
    options.rows = 20;
    options.columns = 60;
    TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(19) == "V"; }, startup))
        << session.screen_text();
    EXPECT_EQ(session.cursor(), (e2e::Position{19, 1}));
    // The page fills the 20 rows here, so a notice would cover one of them.
    EXPECT_EQ(session.screen_text().find("smaller"), std::string::npos)
        << "no notice over a page row\n"
        << session.screen_text();
    session.resize(25, 80);
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(24) == "V"; }))
        << session.screen_text();
    // This row was outside the small window twice over, above page row 5 and at columns 78 and 79.
    // Finding it shows that the redraw comes from the whole page and not from what the terminal
    // held before.
    EXPECT_EQ(session.row_text(2), std::string(78, ' ') + "XY") << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

// Too few columns but a row to spare: the notice stands below the page.
TEST(ConsoleDisplay, NarrowTallTerminalShowsTheNoticeBelowThePage) {
    SessionOptions options = driver("final_page");
    options.rows = 30;
    options.columns = 60;
    TerminalSession session(options);
    ASSERT_TRUE(session.wait_until(
        [&] {
            // The page takes rows 0 to 24 of the 30 and the notice is looked for on the last, row
            // 29. Both are tested in one wait because either may arrive first.
            return session.row_text(0) == "final page" &&
                   session.row_text(29).find("terminal smaller than 80x25") != std::string::npos;
        },
        startup))
        << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

// The text is looked for anywhere, not on a given row, since a terminal of type "dumb" cannot be
// told where to put it. The tab is checked in the received bytes: on the screen it would look the
// same as blanks.
TEST(ConsoleDisplay, TerminalWithoutCursorAddressingGetsTheBytesAsWritten) {
    SessionOptions options = driver("teletype");
    options.term = "dumb";
    TerminalSession session(options);
    ASSERT_TRUE(session.wait_for_text("bottom", startup)) << session.screen_text();
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_NE(session.received().find("A\tB"), std::string::npos);
    session.type("x");
    expect_exit_code(session, 0);
}

struct KeyCase {
    const char* name;
    // A std::string and not a const char*, so that it can hold the zero byte that CtrlSpace types.
    std::string typed;
    // Empty for input that must be dropped, such as a character with no place in code page 437.
    std::vector<std::string> lines; // one per key the program reads
};

// Names the case in test listings in place of its bytes.
void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

class ConsoleKeys : public ::testing::TestWithParam<KeyCase> {};

// The driver writes a line per key; '!' (21h) typed after the key shows that
// the key gave nothing more than its lines.
TEST_P(ConsoleKeys, ArriveAsPcKeyCodes) {
    const KeyCase& key = GetParam();
    TerminalSession session(driver("keys"));
    ASSERT_TRUE(session.wait_for_row(0, "ready", startup)) << session.screen_text();
    session.type(key.typed);
    // Row 0 holds "ready". After the loop, row is the one below the last expected line: "ab" fills
    // rows 1 and 2, so '!' must land on row 3, and after a dropped key on row 1.
    int row = 1;
    for (const std::string& line : key.lines) {
        ASSERT_TRUE(session.wait_for_row(row++, line)) << "expected " << line << "\n"
                                                       << session.screen_text();
    }
    // Typed after the expected lines have been seen. Sent at once after LoneEscape's 1Bh, it could
    // be taken for Alt with '!', just as ESC q is AltQ.
    session.type("!");
    ASSERT_TRUE(session.wait_for_row(row, "21h")) << "the key gave more than expected\n"
                                                  << session.screen_text();
    session.type(".");
    expect_exit_code(session, 0);
}

// An extended key is one line, "00h" and its scan code. In the escape sequences the number after
// the semicolon is the modifier: 2 is Shift, 3 Alt, 5 Ctrl. Alt3 and Alt0 spell their digits as
// \x33 and \x30 because a plain digit after \x1b would be read as part of that hex escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeys,
    ::testing::Values(
        KeyCase{"Letter", "a", {"61h"}}, KeyCase{"Enter", "\r", {"0Dh"}},
        KeyCase{"Tab", "\t", {"09h"}}, KeyCase{"Backspace", "\x7f", {"08h"}},
        KeyCase{"LoneEscape", "\x1b", {"1Bh"}}, KeyCase{"CtrlA", "\x01", {"01h"}},
        KeyCase{"CtrlCAtReadKey", "\x03", {"03h"}},
        KeyCase{"CtrlSpace", std::string(1, '\0'), {"00h 03h"}},
        KeyCase{"EAcute", "\xc3\xa9", {"82h"}}, KeyCase{"AGrave", "\xc3\xa0", {"85h"}},
        KeyCase{"CharacterOutsideCp437", "\xe2\x82\xac", {}},
        KeyCase{"TwoLetters", "ab", {"61h", "62h"}}, KeyCase{"Up", "\x1b[A", {"00h 48h"}},
        KeyCase{"DownSs3", "\x1bOB", {"00h 50h"}}, KeyCase{"Left", "\x1b[D", {"00h 4Bh"}},
        KeyCase{"Right", "\x1b[C", {"00h 4Dh"}},
        KeyCase{"ArrowThenLetter", "\x1b[Ax", {"00h 48h", "78h"}},
        KeyCase{"CtrlLeft", "\x1b[1;5D", {"00h 73h"}},
        KeyCase{"CtrlHome", "\x1b[1;5H", {"00h 77h"}}, KeyCase{"AltUp", "\x1b[1;3A", {"00h 98h"}},
        KeyCase{"Home", "\x1b[H", {"00h 47h"}}, KeyCase{"EndSs3", "\x1bOF", {"00h 4Fh"}},
        KeyCase{"PgUp", "\x1b[5~", {"00h 49h"}}, KeyCase{"Ins", "\x1b[2~", {"00h 52h"}},
        KeyCase{"Del", "\x1b[3~", {"00h 53h"}}, KeyCase{"CtrlDel", "\x1b[3;5~", {"00h 93h"}},
        KeyCase{"F1", "\x1bOP", {"00h 3Bh"}}, KeyCase{"F5", "\x1b[15~", {"00h 3Fh"}},
        KeyCase{"F10", "\x1b[21~", {"00h 44h"}}, KeyCase{"F11", "\x1b[23~", {"00h 85h"}},
        KeyCase{"F12", "\x1b[24~", {"00h 86h"}}, KeyCase{"ShiftF1", "\x1b[1;2P", {"00h 54h"}},
        KeyCase{"CtrlF4", "\x1b[1;5S", {"00h 61h"}}, KeyCase{"CtrlF7", "\x1b[18;5~", {"00h 64h"}},
        KeyCase{"AltF10", "\x1b[21;3~", {"00h 71h"}},
        KeyCase{"ShiftF12", "\x1b[24;2~", {"00h 88h"}},
        KeyCase{"CtrlF11", "\x1b[23;5~", {"00h 89h"}}, KeyCase{"AltF12", "\x1b[24;3~", {"00h 8Ch"}},
        KeyCase{"LinuxConsoleF1", "\x1b[[A", {"00h 3Bh"}},
        KeyCase{"LinuxConsoleF5", "\x1b[[E", {"00h 3Fh"}},
        KeyCase{"ShiftTab", "\x1b[Z", {"00h 0Fh"}}, KeyCase{"AltQ", "\x1bq", {"00h 10h"}},
        KeyCase{"AltZ", "\x1bz", {"00h 2Ch"}}, KeyCase{"AltM", "\x1bm", {"00h 32h"}},
        KeyCase{"Alt3", "\x1b\x33", {"00h 7Ah"}}, KeyCase{"Alt0", "\x1b\x30", {"00h 81h"}},
        KeyCase{"AltMinus", "\x1b-", {"00h 82h"}}, KeyCase{"AltEquals", "\x1b=", {"00h 83h"}},
        KeyCase{"UnknownSequenceDropped", "\x1b[99~", {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// One way for the program to end. The end member is a plain function pointer, so the lambdas given
// for it cannot capture; they act through the session passed in.
struct EndCase {
    const char* name;
    const char* scenario;
    const char* shown; // on the page while it runs, and on the main screen after
    void (*end)(TerminalSession&);
    int code;
};

void PrintTo(const EndCase& end, std::ostream* out) {
    *out << end.name;
}

// The parameterised tests run under the name Endings/ConsoleHandBack, so the plain tests below can
// share the suite's name without clashing with this fixture.
class ConsoleHandBack : public ::testing::TestWithParam<EndCase> {};

TEST_P(ConsoleHandBack, LeavesTheTerminalAsItWas) {
    const EndCase& end = GetParam();
    TerminalSession session(driver(end.scenario));
    ASSERT_TRUE(session.wait_for_text(end.shown, startup)) << session.screen_text();
    // The scenarios used here hide the cursor. Seeing it hidden first gives the later check
    // meaning: a visible cursor was then put back at the end and not merely left alone.
    ASSERT_TRUE(session.wait_until([&] { return !session.cursor_visible(); }))
        << session.screen_text();
    end.end(session);
    expect_exit_code(session, end.code);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
    EXPECT_TRUE(session.wait_for_text(end.shown)) << "the final page on the main screen\n"
                                                  << session.screen_text();
}

// An end by a signal is expected as exit code 128 plus its number, so 130 for SIGINT. The "break"
// scenario reads no key, so a typed Ctrl-C ends it with that same code, whereas CtrlCAtReadKey
// above receives 03h. StdExit expects the 9 given to std::exit to come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Endings, ConsoleHandBack,
    ::testing::Values(EndCase{"KeyThenExit", "hide_cursor", "hidden",
                              [](TerminalSession& session) { session.type("x"); }, 0},
                      EndCase{"CtrlCDuringOutput", "break", "running",
                              [](TerminalSession& session) { session.type("\x03"); }, 130},
                      EndCase{"Sigint", "break", "running",
                              [](TerminalSession& session) { session.send_signal(SIGINT); }, 130},
                      EndCase{"Sigterm", "break", "running",
                              [](TerminalSession& session) { session.send_signal(SIGTERM); },
                              128 + SIGTERM},
                      EndCase{"Sighup", "break", "running",
                              [](TerminalSession& session) { session.send_signal(SIGHUP); },
                              128 + SIGHUP},
                      EndCase{"StdExit", "std_exit", "hidden",
                              [](TerminalSession& session) { session.type("x"); }, 9}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(ConsoleHandBack, FinalPageStaysOnTheMainScreen) {
    TerminalSession session(driver("final_page"));
    ASSERT_TRUE(session.wait_for_text("second row", startup)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    // Checked before the rows, because the same text stood on the alternate screen while the
    // program ran.
    ASSERT_FALSE(session.alternate_screen()) << session.screen_text();
    ASSERT_TRUE(session.wait_for_row(0, "final page")) << session.screen_text();
    EXPECT_EQ(session.row_text(1), "second row") << session.screen_text();
}

// The runtime's word on an exception that left the program stays on the
// main screen, after the page handed back, not on the page and erased.
TEST(ConsoleHandBack, ShowsAnUncaughtExceptionAfterThePage) {
    TerminalSession session(driver("uncaught_exception"));
    ASSERT_TRUE(session.wait_for_text("hidden", startup)) << session.screen_text();
    session.type("x");
    // The exception ends the program in place of exit_program, so its end is awaited without
    // comparing an exit code.
    ASSERT_TRUE(session.wait_exit());
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    // The C++ runtime's own words, which name the exception's type.
    EXPECT_TRUE(session.wait_for_text("runtime_error")) << session.screen_text();
    const std::string screen = session.screen_text();
    // If "hidden" were missing, find would give npos, the largest value, and this would fail. The
    // next check can therefore rely on the text being there: first and last place are equal when
    // it appears once.
    EXPECT_LT(screen.find("hidden"), screen.find("runtime_error")) << screen;
    EXPECT_EQ(screen.find("hidden"), screen.rfind("hidden")) << "the page's text left once\n"
                                                             << screen;
}

// A second run_on_host inside a run is the program's mistake, said so.
TEST(ConsoleRun, InsideARunIsRefused) {
    const test_support::RunResult run =
        test_support::run_program({DRIVER_PATH, "nested_run"}, "", 2s);
    EXPECT_EQ(run.exit.signal, SIGABRT);
    // Compared whole, so any further message on standard error fails the test too.
    EXPECT_EQ(run.error, "console: run_on_host inside a run\n");
}

// What a program wrote through stdio is not lost at its end: it goes out
// after the console's output, each buffered apart.
TEST(ConsoleOutput, StdioWrittenBeforeTheEndGoesOutAfterTheConsoles) {
    const test_support::RunResult run =
        test_support::run_program({DRIVER_PATH, "stdio_then_exit"}, "", 2s);
    EXPECT_EQ(run.exit.code, 0) << run.error;
    // The scenario writes "stdio " first, yet it is expected last. Standard output is no terminal
    // here, so the C library holds those bytes in its own buffer until the program ends.
    EXPECT_EQ(run.output, "consolestdio ");
}

} // namespace
} // namespace e2e
