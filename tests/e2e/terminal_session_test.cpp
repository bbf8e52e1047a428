/*
 * Checks the session harness itself by running small shell scripts in it and comparing the
 * emulator's screen, the received bytes, the exit status and the terminal's modes with what each
 * script must produce. Scripts that have to be seen halfway stop at a read until the test types
 * Enter; the others are awaited to their end or to a text on the screen before anything is
 * checked, since output arrives asynchronously.
 */
#include "terminal_session.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/files.hpp"

namespace e2e {
namespace {

// Sets argv alone; the size, locale and redirections keep their defaults until a test changes
// them.
SessionOptions shell(const std::string& script) {
    return SessionOptions{{"/bin/sh", "-c", script}};
}

TEST(TerminalSession, TextLandsAtItsRowsAndTheCursorFollows) {
    // The octal pair 303 251 is the UTF-8 form of one character, so it takes two bytes but one
    // column.
    TerminalSession session(shell("printf 'one\\ntwo\\n  caf\\303\\251'"));
    ASSERT_TRUE(session.wait_exit());
    EXPECT_EQ(session.row_text(0), "one") << session.screen_text();
    EXPECT_EQ(session.row_text(1), "two") << session.screen_text();
    EXPECT_EQ(session.row_text(2), "  café") << session.screen_text();
    EXPECT_EQ(session.row_text(3), "");
    // Two spaces and four letters on the third row leave the cursor at column 6, counted from 0.
    EXPECT_EQ(session.cursor(), (Position{2, 6}));
}

TEST(TerminalSession, ReceivedKeepsEveryByte) {
    TerminalSession session(shell("printf '\\033[1mbold'"));
    ASSERT_TRUE(session.wait_exit());
    // The escape sequence stays in the received bytes, although the row's text shows only what it
    // drew.
    EXPECT_NE(session.received().find("\x1b[1mbold"), std::string::npos);
    EXPECT_EQ(session.row_text(0), "bold");
}

TEST(TerminalSession, FollowsCursorVisibility) {
    // The read holds the script between the two sequences, so the hidden state lasts long enough
    // to be seen.
    TerminalSession session(shell("printf '\\033[?25lhidden'; read x; printf '\\033[?25h'"));
    ASSERT_TRUE(session.wait_for_text("hidden")) << session.screen_text();
    EXPECT_FALSE(session.cursor_visible());
    // The terminal turns the carriage return into the newline that ends the script's read.
    session.type("\r");
    EXPECT_TRUE(session.wait_until([&] { return session.cursor_visible(); }))
        << session.screen_text();
}

TEST(TerminalSession, FollowsTheAlternateScreen) {
    // "main" fills columns 0 to 3, so the text on the alternate screen begins at column 4.
    TerminalSession session(shell("printf 'main\\033[?1049halt'; read x; printf '\\033[?1049l'"));
    ASSERT_TRUE(session.wait_for_text("alt")) << session.screen_text();
    EXPECT_TRUE(session.alternate_screen());
    EXPECT_EQ(session.row_text(0), "    alt") << "the cursor stays where it was";
    session.type("\r");
    ASSERT_TRUE(session.wait_until([&] { return !session.alternate_screen(); }))
        << session.screen_text();
    EXPECT_EQ(session.row_text(0), "main");
}

TEST(TerminalSession, TypedBytesReachTheChild) {
    TerminalSession session(shell("read line; echo \"got $line\""));
    session.type("hello\r");
    EXPECT_TRUE(session.wait_for_text("got hello")) << session.screen_text();
}

struct ExitCase {
    const char* name;
    const char* script;
    int code;
    // The signal that ended the child, or 0 if it exited by itself; the code is -1 when a signal
    // did.
    int signal;
};

void PrintTo(const ExitCase& exit, std::ostream* out) {
    *out << exit.script;
}

class TerminalSessionExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(TerminalSessionExit, ReportsHowTheChildEnded) {
    TerminalSession session(shell(GetParam().script));
    const auto status = session.wait_exit();
    ASSERT_TRUE(status) << session.screen_text();
    EXPECT_EQ(status->code, GetParam().code);
    EXPECT_EQ(status->signal, GetParam().signal);
    // Takes the path that returns the recorded status, as the child can be waited for only once.
    EXPECT_EQ(session.wait_exit()->code, GetParam().code) << "a second wait gives the same";
}

// In the Signal case $$ is the shell's own process id, so the shell ends itself.
INSTANTIATE_TEST_SUITE_P(Statuses, TerminalSessionExit,
                         ::testing::Values(ExitCase{"Success", "true", 0, 0},
                                           ExitCase{"Code", "exit 7", 7, 0},
                                           ExitCase{"Signal", "kill -TERM $$", -1, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSession, SendsSignalsToTheChild) {
    // With exec, sleep takes over the shell's process id, so the signal reaches sleep itself and
    // its end is the child's end.
    TerminalSession session(shell("printf ready; exec sleep 30"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    session.send_signal(SIGINT);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, SIGINT);
}

TEST(TerminalSession, ClosingTheMasterHangsUp) {
    TerminalSession session(shell("printf ready; exec sleep 30"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    // Losing the master hangs up the terminal, and the kernel sends SIGHUP to the process that
    // leads its session.
    session.close_master();
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, SIGHUP);
    EXPECT_FALSE(session.modes_restored());
}

TEST(TerminalSession, DestructorEndsAndReapsARunningChild) {
    // Declared outside the block so that the process id outlives the session.
    pid_t child = 0;
    {
        TerminalSession session(shell("echo $$; exec sleep 30"));
        ASSERT_TRUE(session.wait_until([&] { return !session.row_text(0).empty(); }));
        child = std::stoi(session.row_text(0));
    }
    // Signal 0 sends nothing and only tests whether the process exists; an unreaped child would
    // still count and give 0.
    EXPECT_EQ(::kill(child, 0), -1) << "the child is gone, not even a zombie";
}

TEST(TerminalSession, ReportsAnExecutableThatCannotRun) {
    // The constructor does not throw for a missing executable: the failure shows as the child's
    // exit code and a message on the terminal.
    TerminalSession session(SessionOptions{{"/nonexistent/program"}});
    const auto status = session.wait_exit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 127);
    EXPECT_TRUE(session.wait_for_text("cannot run /nonexistent/program")) << session.screen_text();
}

TEST(TerminalSession, SetsTheChildsTerminalVariables) {
    ::setenv("LINES", "99", 1);
    ::setenv("COLUMNS", "99", 1);
    // The "-none" form prints "none" only for a variable that is unset, so an inherited 99 would
    // show up here.
    SessionOptions options = shell("printf '%s|%s|%s|%s|%s' \"$TERM\" \"$LANG\" \"$LC_ALL\" "
                                   "\"${LINES-none}\" \"${COLUMNS-none}\"");
    options.term = "vt100";
    options.locale = "C";
    // Has to start while LINES and COLUMNS are still set in the test's own environment, or their
    // removal would go untested.
    TerminalSession session(options);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    EXPECT_TRUE(session.wait_for_text("vt100|C|C|none|none")) << session.screen_text();
}

TEST(TerminalSession, LeavesTermUnsetWhenAskedTo) {
    SessionOptions options = shell("printf '%s' \"${TERM-unset}\"");
    options.term.clear();
    TerminalSession session(options);
    EXPECT_TRUE(session.wait_for_text("unset")) << session.screen_text();
}

TEST(TerminalSession, HasTheGivenSizeAndResizes) {
    TerminalSession session(shell("stty size; read x; stty size"));
    // stty prints the rows first, then the columns.
    ASSERT_TRUE(session.wait_for_text("25 80")) << session.screen_text();
    session.resize(30, 100);
    session.type("\r");
    EXPECT_TRUE(session.wait_for_text("30 100")) << session.screen_text();
    EXPECT_EQ(session.row_text(29), "");
}

TEST(TerminalSession, RedirectsStandardOutputToAFile) {
    const std::string path = test_support::unique_temporary_path("stdout");
    // Only standard output is redirected, so what goes to standard error still reaches the screen.
    SessionOptions options = shell("printf 'to file'; printf 'to terminal' >&2");
    options.stdout_path = path;
    TerminalSession session(options);
    // The file is complete only once the child has ended.
    ASSERT_TRUE(session.wait_exit());
    EXPECT_EQ(test_support::file_text(path), "to file");
    EXPECT_EQ(session.row_text(0), "to terminal");
    std::remove(path.c_str());
}

TEST(TerminalSession, RedirectsStandardInputFromAFile) {
    const std::string path = test_support::unique_temporary_path("stdin");
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // child opens it.
    std::ofstream(path) << "from file";
    SessionOptions options = shell("cat");
    options.stdin_path = path;
    TerminalSession session(options);
    ASSERT_TRUE(session.wait_exit());
    EXPECT_EQ(session.row_text(0), "from file") << session.screen_text();
    std::remove(path.c_str());
}

TEST(TerminalSession, AnswersACursorPositionQuery) {
    TerminalSession session(
        shell("stty raw -echo; printf 'ab\\033[6n'; head -c 6 | od -An -tx1; stty sane"));
    // After "ab" the cursor is at row 1, column 3, counted from 1, so the answer is ESC [ 1 ; 3 R,
    // six bytes.
    EXPECT_TRUE(session.wait_for_text("1b 5b 31 3b 33 52")) << session.screen_text();
}

TEST(TerminalSession, ToldWhetherTheModesAreRestored) {
    TerminalSession unchanged(shell("stty -echo; stty echo"));
    ASSERT_TRUE(unchanged.wait_exit());
    EXPECT_TRUE(unchanged.modes_restored());

    // Here echo stays off at the end, and that one flag is enough to make the modes differ.
    TerminalSession changed(shell("stty -echo"));
    ASSERT_TRUE(changed.wait_exit());
    EXPECT_FALSE(changed.modes_restored());
}

} // namespace
} // namespace e2e
