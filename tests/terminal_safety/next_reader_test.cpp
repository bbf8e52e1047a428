// Keys typed after the program's last read, or left in its input file: the
// next reader of the terminal or the file gets them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "support/files.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using test_support::unique_temporary_path;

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

// The program, then the shell's next reader of the terminal, which says what it got.
e2e::SessionOptions program_then_reader(const char* path, const char* argument) {
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c",
                    "\"$0\" $1; line=$(head -n 1); printf 'shell got: %s\\n' \"$line\"", path,
                    argument};
    return options;
}

// Types what ends the program and what follows it, then, once the terminal
// is back, then; the next reader must get line.
void expect_reader_gets(e2e::TerminalSession& session, const char* typed, const char* then,
                        const char* line) {
    session.type(typed);
    // Typed while the keyboard was raw, a CR would stay a CR and end no
    // line for the shell.
    ASSERT_TRUE(session.wait_until([&] { return session.modes_restored(); }))
        << session.screen_text();
    session.settle(); // the next reader waits for its line by then
    session.type(then);
    EXPECT_TRUE(session.wait_for_text(std::string("shell got: ") + line)) << session.screen_text();
    expect_exit_code(session, 0);
}

class ShellAfterTheProgram : public ::testing::TestWithParam<ShellAfter> {};

TEST_P(ShellAfterTheProgram, ReadsWhatWasTypedForIt) {
    const ShellAfter& shell = GetParam();
    e2e::TerminalSession session(program_then_reader(shell.path, shell.argument));
    ASSERT_TRUE(session.wait_for_row(0, shell.ready, startup)) << session.screen_text();
    session.settle(); // not within the few milliseconds of the program's last look
    expect_reader_gets(session, shell.typed, shell.then, shell.line);
}

INSTANTIATE_TEST_SUITE_P(Endings, ShellAfterTheProgram, ::testing::ValuesIn(shells_after),
                         [](const ::testing::TestParamInfo<ShellAfter>& info) {
                             return std::string(info.param.name);
                         });

// marquee breaks while its output runs, where a look at the terminal finds
// the Ctrl-C: what was typed with it, in the same write, is the shell's.
TEST(ShellAfterMarquee, ReadsWhatWasTypedWithTheBreak) {
    e2e::TerminalSession session(program_then_reader(marquee_path, ""));
    ASSERT_TRUE(session.wait_until([&] { return marquee_mark_at_start(session); }, startup))
        << session.screen_text();
    session.type("b");
    ASSERT_TRUE(session.wait_until([&] { return !session.row_text(0).empty(); }))
        << session.screen_text();
    expect_reader_gets(session,
                       "\x03"
                       "echo LEFTOVER",
                       "\r", "echo LEFTOVER");
}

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

} // namespace
} // namespace terminal_safety
