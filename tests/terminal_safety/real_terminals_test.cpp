// The programs as a shell starts them on terminals people use: text already
// on the screen or a partial line before them, standard streams closed,
// redirected or piped, TERMs the database lacks or without an alternate
// screen, a smaller window, replies and keys the terminal sends, and a shell
// that reads on after the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "full_pipe.hpp"
#include "programs.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view enter_alternate_screen = "\x1b[?1049h";
constexpr std::string_view closing_text = "press any key...";
constexpr std::string_view fibonacci_prompt = "Inserisci un numero compreso tra 3 e 9:";
constexpr std::string_view average_prompt = "Inserisci un numero [40-99]:";
const std::string trail_top_row = "*" + std::string(78, ' ') + "*";

// /bin/sh runs script with the program as $0.
e2e::SessionOptions through_shell(const std::string& script, const char* path) {
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c", script, path};
    return options;
}

void expect_exit_code(e2e::TerminalSession& session, int code,
                      std::chrono::milliseconds bound = 2s) {
    const auto status = session.wait_exit(bound);
    ASSERT_TRUE(status.has_value()) << "still running\n" << session.screen_text();
    EXPECT_EQ(status->signal, 0) << session.screen_text();
    EXPECT_EQ(status->code, code) << session.screen_text();
}

int count_rows_equal(const e2e::TerminalSession& session, std::string_view text, int rows) {
    int count = 0;
    for (int row = 0; row < rows; ++row) {
        count += session.row_text(row) == text ? 1 : 0;
    }
    return count;
}

// trail from its first screen: z ends the game where it began, x the wait
// after the report.
void play_trail_ended_at_once(e2e::TerminalSession& session) {
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    session.type("z");
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

// The first row whose text starts with text, or -1.
int row_starting_with(const e2e::TerminalSession& session, std::string_view text, int rows) {
    for (int row = 0; row < rows; ++row) {
        if (session.row_text(row).starts_with(text)) {
            return row;
        }
    }
    return -1;
}

// Lets time pass with nothing typed, reading the terminal meanwhile: the
// pause itself is what a case tests.
void pause_typing(e2e::TerminalSession& session, std::chrono::milliseconds pause) {
    [[maybe_unused]] const bool never = session.wait_until([] { return false; }, pause);
}

// Test processes run side by side: the process id and a count keep names apart.
std::string unique_temporary_path(const std::string& name) {
    static std::atomic<int> count{0};
    return ::testing::TempDir() + "real_terminals_" + std::to_string(::getpid()) + "_" +
           std::to_string(count++) + "_" + name;
}

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// trail's report after the game, line by line, for its five counts.
std::vector<std::string> trail_report(int left, int right, int up, int down) {
    const auto count = [](int value) {
        std::string digits = std::to_string(value);
        return std::string(4 - digits.size(), '0') + digits;
    };
    return {"GameOver!",
            "Spostamenti a sn.    : " + count(left),
            "Spostamenti a dx.    : " + count(right),
            "Spostamenti in alto  : " + count(up),
            "Spostamenti in basso : " + count(down),
            "Spostamenti totali   : " + count(left + right + up + down),
            std::string(closing_text)};
}

// ---- Standard input closed at the start ----

TEST(ClosedStandardInput, EndsWithInputEndedAndHandsTheTerminalBack) {
    e2e::TerminalSession session(through_shell("exec \"$0\" <&-", fibonacci_path));
    expect_exit_code(session, 1, startup);
    EXPECT_TRUE(session.wait_for_text("fibonacci: input ended")) << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
}

// ---- Ctrl-C typed while a write to a full pipe waits ----

struct BlockedWrite {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&); // the first screen is up
    const char* keys;                           // then typed, to reach the write
    bool reader_takes_some; // then the pipe is read empty once: one write more fits
};

// Its output all goes to the pipe: the terminal shows nothing.
bool nothing_to_show(const e2e::TerminalSession& /*session*/) {
    return true;
}

const BlockedWrite blocked_writes[] = {
    {"marquee_columns", marquee_path, marquee_mark_at_start, "b", false},
    {"average_first_prompt", average_path, nothing_to_show, "", false},
    {"trail_report", trail_path, trail_obstacles_shown, "z", false},
    // A write bigger than the room the reader made would block past the keys.
    {"marquee_columns_after_the_reader_took_some", marquee_path, marquee_mark_at_start, "b", true},
};

void PrintTo(const BlockedWrite& write, std::ostream* out) {
    *out << write.name;
}

class CtrlCTypedAtABlockedWrite : public ::testing::TestWithParam<BlockedWrite> {};

TEST_P(CtrlCTypedAtABlockedWrite, EndsWith130AndHandsTheTerminalBack) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    const BlockedWrite& write = GetParam();
    FullPipe pipe; // outlives the session, which ends the program
    e2e::SessionOptions options = started(write.path);
    options.stdout_path = pipe.path();
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return write.ready(session); }, startup))
        << session.screen_text();
    session.type(write.keys);
    ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its output";
    if (write.reader_takes_some) {
        pipe.drain();
        ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its output";
    }

    session.type("\x03");
    expect_exit_code(session, 130);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Programs, CtrlCTypedAtABlockedWrite, ::testing::ValuesIn(blocked_writes),
                         [](const ::testing::TestParamInfo<BlockedWrite>& info) {
                             return std::string(info.param.name);
                         });

// ---- The terminal's replies, arriving among the keys ----

struct Reply {
    const char* name;
    const char* bytes;
};

// Each holds digits from 3 to 9, which fibonacci takes as N if they leak.
const Reply replies[] = {
    {"version_string", "\x1bP>|XTerm(372)\x1b\\"},
    {"background_colour", "\x1b]11;rgb:5c5c/3f3f/7777\x1b\\"},
    {"title_ended_by_bell", "\x1b]0;title 7\a"},
    // Button 1 pressed at column 21, row 22: each a byte of 32 plus its value.
    {"x10_mouse_report", "\x1b[M 56"},
};

void PrintTo(const Reply& reply, std::ostream* out) {
    *out << reply.name;
}

class TerminalReplies : public ::testing::TestWithParam<Reply> {};

// A digit of the reply taken as a key would be N, and 8 left over.
TEST_P(TerminalReplies, AreDroppedWholeAtAPrompt) {
    const Reply& reply = GetParam();
    e2e::TerminalSession session(started(fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type(std::string(reply.bytes) + "8");
    ASSERT_TRUE(session.wait_for_row(2, closing_text)) << session.screen_text();
    EXPECT_EQ(session.row_text(0), std::string(fibonacci_prompt) + " 8") << session.screen_text();
    EXPECT_EQ(session.row_text(1), "R = 21") << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, TerminalReplies, ::testing::ValuesIn(replies),
                         [](const ::testing::TestParamInfo<Reply>& info) {
                             return std::string(info.param.name);
                         });

// ---- trail on an 80x24 terminal, one row short of the page ----

struct ShortTerminalGame {
    const char* name;
    std::string keys;
    std::vector<std::string> report;
};

const ShortTerminalGame short_terminal_games[] = {
    // Off the top edge: the report starts on the bottom row and scrolls the page.
    {"report_after_leaving_the_top", std::string(13, 'w'), trail_report(0, 0, 13, 0)},
    // Below the start cell, high enough to need no scroll.
    {"report_mid_page", "z", trail_report(0, 0, 0, 0)},
    // Off the bottom edge: the report starts on the bottom row, a row the
    // terminal cannot show until the window moves down.
    {"report_after_leaving_the_bottom", std::string(13, 's'), trail_report(0, 0, 0, 13)},
};

void PrintTo(const ShortTerminalGame& game, std::ostream* out) {
    *out << game.name;
}

class TrailOnAShortTerminal : public ::testing::TestWithParam<ShortTerminalGame> {};

TEST_P(TrailOnAShortTerminal, ShowsTheWholeReportWhileItWaits) {
    const ShortTerminalGame& game = GetParam();
    constexpr int rows = 24;
    e2e::SessionOptions options = started(trail_path);
    options.rows = rows;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();

    session.type(game.keys);
    ASSERT_TRUE(session.wait_until([&] {
        return row_starting_with(session, closing_text, rows) >= 0;
    })) << session.screen_text();
    session.settle();
    // The page cursor stands behind "press any key...": its row is in the window.
    const int closing_row = row_starting_with(session, closing_text, rows);
    const int first_row = closing_row - static_cast<int>(game.report.size()) + 1;
    ASSERT_GE(first_row, 0) << session.screen_text();
    for (std::size_t line = 0; line < game.report.size(); ++line) {
        // An obstacle or a trail mark may share a report line's row.
        EXPECT_TRUE(
            session.row_text(first_row + static_cast<int>(line)).starts_with(game.report[line]))
            << "\"" << game.report[line] << "\" not on row " << first_row + line << "\n"
            << session.screen_text();
    }

    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Games, TrailOnAShortTerminal, ::testing::ValuesIn(short_terminal_games),
                         [](const ::testing::TestParamInfo<ShortTerminalGame>& info) {
                             return std::string(info.param.name);
                         });

// ---- Line mode: the number programs' text in the terminal's own flow ----

TEST(LineMode, TextGoesOnBelowWhatTheTerminalShowedAndStaysThere) {
    e2e::TerminalSession session(
        through_shell("printf 'earlier 1\\r\\nearlier 2\\r\\n'; exec \"$0\"", fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(2, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(4, closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);

    EXPECT_EQ(session.row_text(0), "earlier 1") << session.screen_text();
    EXPECT_EQ(session.row_text(1), "earlier 2") << session.screen_text();
    EXPECT_EQ(session.row_text(2), std::string(fibonacci_prompt) + " 8") << session.screen_text();
    EXPECT_EQ(session.row_text(3), "R = 21") << session.screen_text();
    EXPECT_EQ(session.row_text(4), std::string(closing_text) + "x") << session.screen_text();
    // The shell's prompt would start a line of its own.
    EXPECT_EQ(session.cursor(), (e2e::Position{5, 0})) << session.screen_text();
    EXPECT_EQ(session.received().find(enter_alternate_screen), std::string::npos)
        << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
}

TEST(LineMode, ALastLineOfOneCharacterStillGetsItsLineBreak) {
    e2e::SessionOptions options;
    options.argv = {DRIVER_PATH, "one_character"};
    e2e::TerminalSession session(options);
    expect_exit_code(session, 0, startup);
    EXPECT_EQ(session.row_text(0), "x") << session.screen_text();
    EXPECT_EQ(session.cursor(), (e2e::Position{1, 0})) << session.screen_text();
}

TEST(LineMode, OutputToAFileDrawsNothingOnTheTerminal) {
    const std::string path = unique_temporary_path("average.out");
    e2e::SessionOptions options = started(average_path);
    options.stdout_path = path;
    e2e::TerminalSession session(options);
    // The prompt goes out before the program waits for a key.
    ASSERT_TRUE(
        session.wait_until([&] { return file_text(path).starts_with(average_prompt); }, startup))
        << "\"" << escaped(file_text(path)) << "\"";
    session.settle();
    EXPECT_EQ(session.received(), "") << escaped(session.received());

    // Keys typed ahead never count: each goes once the one before was echoed.
    for (const char key : std::string_view("75409963584781905266")) {
        const std::size_t before = file_text(path).size();
        session.type(std::string(1, key));
        ASSERT_TRUE(session.wait_until([&] { return file_text(path).size() > before; }))
            << "no echo of " << key << " in \"" << escaped(file_text(path)) << "\"";
    }
    session.type("x");
    expect_exit_code(session, 0);
    const std::string written = file_text(path);
    EXPECT_TRUE(written.starts_with(average_prompt)) << escaped(written);
    EXPECT_NE(written.find("67,1"), std::string::npos) << escaped(written);
    EXPECT_EQ(session.received(), "") << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
    ::unlink(path.c_str());
}

TEST(LineMode, OutputThroughAPipeReachesTheTerminal) {
    e2e::TerminalSession session(through_shell("exec \"$0\" | cat", fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(1, "R = 21")) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_EQ(session.row_text(2), std::string(closing_text) + "x") << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
}

// ---- Modes another program took meanwhile ----

// A program beside trail in a pipeline (a pager) takes the terminal after
// trail set it raw: trail's end leaves the other program's modes alone.
TEST(ModesTakenMeanwhile, StayTheOtherProgramsWhenTrailEnds) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_for_row(0, trail_top_row, startup)) << session.screen_text();
    session.take_modes_as_another_program();
    session.send_signal(SIGTERM);
    expect_exit_code(session, 128 + SIGTERM);
    EXPECT_TRUE(session.modes_are_another_programs()) << "trail put back what it found at start";
}

// ---- TERMs the terminal database lacks ----

class UnknownTerm : public ::testing::TestWithParam<const char*> {};

// None of these is in the database where the tests were written; where one
// is, the page is drawn with its own description all the same.
TEST_P(UnknownTerm, TrailDrawsItsPage) {
    e2e::SessionOptions options = started(trail_path);
    options.term = GetParam();
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until(
        [&] { return session.alternate_screen() && trail_obstacles_shown(session); }, startup))
        << "no page, TERM=" << GetParam() << "\n"
        << session.screen_text() << "received \"" << escaped(session.received()) << "\"";
    session.type("z");
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, UnknownTerm,
                         ::testing::Values("xterm-kitty", "alacritty", "foot", "wezterm",
                                           "xterm-ghostty", "st-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- A partial line before the program ----

TEST(PartialLine, TrailsFinalPageStartsOnTheNextRow) {
    constexpr std::string_view partial = "PARTIAL-LINE...";
    // Room below for the whole page's text, so that nothing scrolls away.
    constexpr int rows = 30;
    e2e::SessionOptions options =
        through_shell("printf 'PARTIAL-LINE...'; exec \"$0\"", trail_path);
    options.rows = rows;
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    const int partial_row = row_starting_with(session, partial, rows);
    ASSERT_GE(partial_row, 0) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row), partial) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row + 1), trail_top_row) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row + 1 + 13), "GameOver!") << session.screen_text();
}

// ---- Terminals with no alternate screen ----

struct OldTerminal {
    const char* term;
    int rows; // 25: the page fills the screen; 60: a copy of it would show below
};

const OldTerminal old_terminals[] = {
    {"vt220", 25}, {"vt100", 25}, {"linux", 25}, {"vt220", 60}, {"vt100", 60}, {"linux", 60},
};

void PrintTo(const OldTerminal& terminal, std::ostream* out) {
    *out << terminal.term << " " << terminal.rows << " rows";
}

class NoAlternateScreen : public ::testing::TestWithParam<OldTerminal> {};

TEST_P(NoAlternateScreen, PageStaysOnceWithTheShellBelowIt) {
    const OldTerminal& terminal = GetParam();
    e2e::SessionOptions options = started(trail_path);
    options.term = terminal.term;
    options.rows = terminal.rows;
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));
    session.settle();

    EXPECT_EQ(count_rows_equal(session, "GameOver!", terminal.rows), 1) << session.screen_text();
    // A description's delays ("$<5>") are for the output routine, never text.
    EXPECT_EQ(session.screen_text().find("$<"), std::string::npos) << session.screen_text();
    int last_text_row = -1;
    for (int row = 0; row < terminal.rows; ++row) {
        if (!session.row_text(row).empty()) {
            last_text_row = row;
        }
    }
    EXPECT_GT(session.cursor().row, last_text_row) << session.screen_text();
    EXPECT_EQ(session.cursor().column, 0) << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, NoAlternateScreen, ::testing::ValuesIn(old_terminals),
                         [](const ::testing::TestParamInfo<OldTerminal>& info) {
                             return std::string(info.param.term) + "_" +
                                    std::to_string(info.param.rows) + "_rows";
                         });

// ---- The shell's output after the program ----

struct ShellTerminal {
    const char* term;
    int rows;
};

const ShellTerminal shell_terminals[] = {
    {"xterm-256color", 25}, {"xterm-256color", 50}, {"vt220", 50}, {"linux", 30}};

void PrintTo(const ShellTerminal& terminal, std::ostream* out) {
    *out << terminal.term << " " << terminal.rows << " rows";
}

class ShellAfterTrail : public ::testing::TestWithParam<ShellTerminal> {};

// Whatever height the terminal has, its whole screen scrolls for the lines
// the shell writes once the program has ended.
TEST_P(ShellAfterTrail, LinesScrollTheWholeScreen) {
    const ShellTerminal& terminal = GetParam();
    constexpr int shell_lines = 80;
    e2e::SessionOptions options =
        through_shell("\"$0\"; i=0; while [ $i -lt " + std::to_string(shell_lines) +
                          " ]; do echo \"shell line $i\"; i=$((i+1)); done",
                      trail_path);
    options.term = terminal.term;
    options.rows = terminal.rows;
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    // The last lines fill the screen above the cursor, the newest at the bottom.
    for (int row = 0; row < terminal.rows - 1; ++row) {
        const int line = shell_lines - (terminal.rows - 1) + row;
        ASSERT_EQ(session.row_text(row), "shell line " + std::to_string(line))
            << "row " << row << "\n"
            << session.screen_text();
    }
    EXPECT_EQ(session.cursor(), (e2e::Position{terminal.rows - 1, 0})) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, ShellAfterTrail, ::testing::ValuesIn(shell_terminals),
                         [](const ::testing::TestParamInfo<ShellTerminal>& info) {
                             std::string name = info.param.term;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_" + std::to_string(info.param.rows) + "_rows";
                         });

// ---- Keys typed after the program's last read ----

struct ShellAfter {
    const char* name;
    const char* path;
    const char* argument;   // "" for none
    std::string_view ready; // row 0 once the program waits
    const char* typed;      // while it runs, all at once
    const char* then;       // once it has ended
    const char* line;       // what the next reader of the terminal reads
};

const ShellAfter shells_after[] = {
    {"keys_after_the_last_read", fibonacci_path, "", fibonacci_prompt, "8xecho LEFTOVER", "\r",
     "echo LEFTOVER"},
    // Each key read is a line written: the output between reads must not
    // read ahead what the program never takes.
    {"keys_after_many_reads", DRIVER_PATH, "keys", "ready", "abcdefghij.echo LEFTOVER", "\r",
     "echo LEFTOVER"},
    // A break's bounded last write gives the shared terminal back blocking.
    {"a_line_after_a_break", fibonacci_path, "", fibonacci_prompt, "8\x03", "after the break\r",
     "after the break"},
};

void PrintTo(const ShellAfter& shell, std::ostream* out) {
    *out << shell.name;
}

class ShellAfterTheProgram : public ::testing::TestWithParam<ShellAfter> {};

TEST_P(ShellAfterTheProgram, ReadsWhatWasTypedForIt) {
    const ShellAfter& shell = GetParam();
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c",
                    "\"$0\" $1; line=$(head -n 1); printf 'shell got: %s\\n' \"$line\"", shell.path,
                    shell.argument};
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_for_row(0, shell.ready, startup)) << session.screen_text();
    session.settle(); // not within the few milliseconds of the program's last look
    session.type(shell.typed);
    // Typed while the keyboard was raw, a CR would stay a CR and end no
    // line for the shell.
    ASSERT_TRUE(session.wait_until([&] { return session.modes_restored(); }))
        << session.screen_text();
    session.settle(); // the next reader waits for its line by then
    session.type(shell.then);
    EXPECT_TRUE(session.wait_for_text(std::string("shell got: ") + shell.line))
        << session.screen_text();
    expect_exit_code(session, 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, ShellAfterTheProgram, ::testing::ValuesIn(shells_after),
                         [](const ::testing::TestParamInfo<ShellAfter>& info) {
                             return std::string(info.param.name);
                         });

// Keys come from a file in blocks: what was read ahead and never taken goes
// back, so that the next command on the same file starts where the program
// stopped.
TEST(KeysFromAFile, TheNextReaderStartsWhereTheProgramStopped) {
    const std::string path = unique_temporary_path("keys.in");
    std::ofstream(path) << "8xLEFTOVER\n";
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c", "{ \"$0\"; printf 'next reader got: '; cat; } < \"$1\"",
                    fibonacci_path, path};
    e2e::TerminalSession session(options);
    expect_exit_code(session, 0, startup);
    EXPECT_TRUE(session.wait_for_text("next reader got: LEFTOVER")) << session.screen_text();
    ::unlink(path.c_str());
}

// ---- How long a lone ESC waits for the rest of a sequence ----

struct EscapeWait {
    const char* name;
    std::vector<std::string> env;
    std::chrono::milliseconds pause; // between "ESC [" and "A"
    std::vector<std::string> lines;  // the console driver's, one per key
};

const EscapeWait escape_waits[] = {
    {"escdelay_longer_than_the_pause",
     {"ESCDELAY=300", "SSH_CONNECTION", "SSH_TTY"},
     100ms,
     {"00h 48h"}},
    {"over_ssh_connection",
     {"ESCDELAY", "SSH_CONNECTION=192.0.2.1 50000 192.0.2.2 22", "SSH_TTY"},
     60ms,
     {"00h 48h"}},
    {"over_ssh_tty", {"ESCDELAY", "SSH_CONNECTION", "SSH_TTY=/dev/pts/9"}, 60ms, {"00h 48h"}},
    // ESC [ alone (Alt+[) has no code: only the A is left.
    {"short_default_wait", {"ESCDELAY", "SSH_CONNECTION", "SSH_TTY"}, 200ms, {"41h"}},
    {"escdelay_before_ssh",
     {"ESCDELAY=10", "SSH_CONNECTION=192.0.2.1 50000 192.0.2.2 22", "SSH_TTY"},
     60ms,
     {"41h"}},
};

void PrintTo(const EscapeWait& wait, std::ostream* out) {
    *out << wait.name;
}

class EscapeDelay : public ::testing::TestWithParam<EscapeWait> {};

// The driver writes a line per key; '!' (21h) typed last shows that the
// split sequence gave nothing more than its lines.
TEST_P(EscapeDelay, SplitSequenceIsOneKeyOnlyWithinTheWait) {
    const EscapeWait& wait = GetParam();
    e2e::SessionOptions options;
    options.argv = {DRIVER_PATH, "keys"};
    options.env = wait.env;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_for_row(0, "ready", startup)) << session.screen_text();
    session.type("\x1b[");
    pause_typing(session, wait.pause);
    session.type("A");
    int row = 1;
    for (const std::string& line : wait.lines) {
        ASSERT_TRUE(session.wait_for_row(row++, line)) << "expected " << line << "\n"
                                                       << session.screen_text();
    }
    session.type("!");
    ASSERT_TRUE(session.wait_for_row(row, "21h")) << "more keys than expected\n"
                                                  << session.screen_text();
    session.type(".");
    expect_exit_code(session, 0);
}

INSTANTIATE_TEST_SUITE_P(Environments, EscapeDelay, ::testing::ValuesIn(escape_waits),
                         [](const ::testing::TestParamInfo<EscapeWait>& info) {
                             return std::string(info.param.name);
                         });

// ---- Keypad and cursor-key modes the shell had set ----

class KeypadModesSetBefore : public ::testing::TestWithParam<const char*> {};

TEST_P(KeypadModesSetBefore, StaySet) {
    constexpr std::string_view set_before = "\x1b[?1h\x1b=";
    e2e::SessionOptions options =
        through_shell("printf '\\033[?1h\\033='; exec \"$0\"", trail_path);
    options.term = GetParam();
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    const std::size_t set_at = session.received().find(set_before);
    ASSERT_NE(set_at, std::string::npos) << escaped(session.received());
    const std::string_view after =
        std::string_view(session.received()).substr(set_at + set_before.size());
    EXPECT_EQ(after.find("\x1b[?1l"), std::string_view::npos) << escaped(after);
    EXPECT_EQ(after.find("\x1b>"), std::string_view::npos) << escaped(after);
}

// vt100 leaves no alternate screen to hide a reset behind; xterm-kitty is
// drawn as xterm-256color.
INSTANTIATE_TEST_SUITE_P(Terms, KeypadModesSetBefore,
                         ::testing::Values("xterm-256color", "vt100", "xterm-kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- The command line ----

struct Program {
    const char* name;
    const char* path;
};

const Program programs[] = {
    {"trail", trail_path},     {"marquee", marquee_path},       {"average", average_path},
    {"pairsum", pairsum_path}, {"complement", complement_path}, {"fibonacci", fibonacci_path},
};

struct Argument {
    const char* name;
    const char* argument;
    std::string (*answer)(const std::string& program); // text found on the terminal
    int code;
};

const Argument arguments[] = {
    {"help", "--help", [](const std::string& program) { return "See man " + program + "."; }, 0},
    {"version", "--version",
     [](const std::string& program) { return program + " " + PROGRAMS_VERSION; }, 0},
    {"unexpected", "x",
     [](const std::string& program) { return program + ": unexpected argument 'x' (try --help)"; },
     2},
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

void PrintTo(const Argument& argument, std::ostream* out) {
    *out << argument.name;
}

class CommandLine : public ::testing::TestWithParam<std::tuple<Program, Argument>> {};

TEST_P(CommandLine, AnswersWithoutTakingTheTerminal) {
    const Program& program = std::get<0>(GetParam());
    const Argument& argument = std::get<1>(GetParam());
    e2e::SessionOptions options;
    options.argv = {program.path, argument.argument};
    e2e::TerminalSession session(options);
    expect_exit_code(session, argument.code, startup);
    const std::string answer = argument.answer(program.name);
    EXPECT_TRUE(session.wait_until([&] {
        return count_rows_equal(session, answer, options.rows) == 1;
    })) << "no row \""
        << answer << "\"\n"
        << session.screen_text();
    EXPECT_EQ(session.received().find(enter_alternate_screen), std::string::npos)
        << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndArguments, CommandLine,
                         ::testing::Combine(::testing::ValuesIn(programs),
                                            ::testing::ValuesIn(arguments)),
                         [](const ::testing::TestParamInfo<CommandLine::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace terminal_safety
