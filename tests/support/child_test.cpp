/*
 * Checks Child against real processes: shells, small utilities and functions run in a forked copy.
 * Tests that need just the final status and output use run_to_end, while those that act midway
 * hold a Child, wait with a limit and then read its pipes or terminal. Expected results are mostly
 * exit codes, signals and exact bytes, chosen so that a wrong setup gives a different value
 * instead of a hang. Tests that change process-wide state, such as signals or environment
 * variables, put it back before asserting.
 */
#include "child.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <ostream>

#include "files.hpp"
#include "run_to_end.hpp"

namespace test_support {
namespace {

using namespace std::chrono_literals;

constexpr auto time_limit = 5s;

std::vector<std::string> shell(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

// What the child wrote to a pipe, once it ended.
std::string everything_in(int fd) {
    std::string text;
    char bytes[4096];
    // Stops at the end of input (0) and also on an error (-1). The test's ends do not block, so an
    // empty pipe with a writer still open gives -1 instead of waiting; call this once the bytes
    // have arrived.
    for (ssize_t count = 0; (count = ::read(fd, bytes, sizeof bytes)) > 0;) {
        text.append(bytes, static_cast<std::size_t>(count));
    }
    return text;
}

// ---- Each standard stream as the child finds it ----

struct StreamCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> argv;
    Stream input;
    Stream output;
    std::string input_bytes;
    // -1 when a signal ends the child, just as signal is 0 when it exits.
    int code;
    int signal;
    std::string output_bytes;
    std::string error_bytes;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

// Duplicating descriptor 0 fails if it is closed. The parentheses make a subshell, since a failed
// redirection on exec may end the shell before it can echo "closed".
const std::string is_input_open = "(exec 3<&0) 2>/dev/null && echo open || echo closed";

const StreamCase stream_cases[] = {
    {"pipe_in_pipe_out", {"cat"}, Stream::pipe(), Stream::pipe(), "abc", 0, 0, "abc", ""},
    {"broken_pipe_in_ends_at_once",
     {"cat"},
     Stream::broken_pipe(),
     Stream::pipe(),
     "",
     0,
     0,
     "",
     ""},
    // The signal's default is back, although the test ignores it.
    {"broken_pipe_out_ends_by_sigpipe",
     {"printf", "x"},
     Stream::pipe(),
     Stream::broken_pipe(),
     "",
     -1,
     SIGPIPE,
     "",
     ""},
    {"full_device_fails_writes", shell("echo x 2>/dev/null; echo $? >&2"), Stream::pipe(),
     Stream::full_device(), "", 0, 0, "", "1\n"},
    {"closed_input", shell(is_input_open), Stream::closed(), Stream::pipe(), "", 0, 0, "closed\n",
     ""},
    {"piped_input_is_open", shell(is_input_open), Stream::pipe(), Stream::pipe(), "", 0, 0,
     "open\n", ""},
};

class ChildStreams : public ::testing::TestWithParam<StreamCase> {};

// Standard error is a pipe in every case, so unexpected complaints from the child fail the
// comparison. Checking both code and signal tells an exit from a death by signal.
TEST_P(ChildStreams, AreWhatWasChosen) {
    const StreamCase& c = GetParam();
    const RunResult run = run_to_end(
        {.program = c.argv, .input = c.input, .output = c.output, .error = Stream::pipe()},
        c.input_bytes, time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, c.code);
    EXPECT_EQ(run.exit.signal, c.signal);
    EXPECT_EQ(run.output, c.output_bytes);
    EXPECT_EQ(run.error, c.error_bytes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChildStreams, ::testing::ValuesIn(stream_cases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ChildFiles, InputIsReadAndOutputReplaced) {
    const std::string in = unique_temporary_path("in");
    const std::string out = unique_temporary_path("out");
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the child starts.
    std::ofstream(in) << "from file";
    // Longer than the new text on purpose: without truncation the result would be "from file
    // longer text".
    std::ofstream(out) << "older and longer text";
    Child child({.program = std::vector<std::string>{"cat"},
                 .input = Stream::file(in),
                 .output = Stream::file(out)});
    EXPECT_EQ(child.wait_exit(time_limit)->code, 0);
    EXPECT_EQ(file_text(out), "from file");
    std::remove(in.c_str());
    std::remove(out.c_str());
}

TEST(ChildFiles, OneThatCannotBeOpenedStartsNoChild) {
    EXPECT_THROW(Child({.program = std::vector<std::string>{"cat"},
                        .input = Stream::file("/nonexistent/file")}),
                 std::system_error);
}

// ---- The terminal ----

TEST(ChildTerminal, IsTheControllingOneWhenNoStreamIsOnIt) {
    PseudoTerminal terminal(25, 80);
    // All three streams are pipes, so opening /dev/tty can succeed only through the controlling
    // terminal.
    Child child({.program = shell("echo on the terminal > /dev/tty"),
                 .terminal = &terminal,
                 .input = Stream::pipe(),
                 .output = Stream::pipe(),
                 .error = Stream::pipe()});
    ASSERT_EQ(child.wait_exit(time_limit)->code, 0);
    // The terminal hands the bytes on after the write has returned.
    pollfd master{terminal.master(), POLLIN, 0};
    ASSERT_EQ(::poll(&master, 1, 5000), 1);
    // The terminal's output processing turns the "\n" from echo into "\r\n".
    EXPECT_EQ(everything_in(terminal.master()), "on the terminal\r\n");
}

TEST(ChildTerminal, StreamOnATerminalNeedsOne) {
    EXPECT_THROW(Child({.program = std::vector<std::string>{"true"}, .input = Stream::terminal()}),
                 std::invalid_argument);
}

// ---- What it runs ----

TEST(ChildProgram, NameIsLookedUpInPath) {
    const RunResult run = run_to_end(
        {.program = std::vector<std::string>{"printf", "%s", "found"}, .output = Stream::pipe()},
        "", time_limit);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.output, "found");
}

TEST(ChildProgram, ExecutableThatCannotRunEndsWith127AndSaysWhy) {
    const RunResult run = run_to_end(
        {.program = std::vector<std::string>{"/nonexistent/program"}, .error = Stream::pipe()}, "",
        time_limit);
    EXPECT_EQ(run.exit.code, 127);
    // Three parts joined: the prefix built before the fork, the system's text for errno and a
    // newline.
    EXPECT_EQ(run.error, "cannot run /nonexistent/program: No such file or directory\n");
}

TEST(ChildProgram, EnvironmentGivenIsTheWholeOne) {
    ::setenv("SUPPORT_INHERITED", "yes", 1);
    // The form with "-unset" prints that word only when the variable does not exist, which tells a
    // missing variable from an empty one.
    const std::string script = "printf '%s|%s' \"${SUPPORT_INHERITED-unset}\" \"$SUPPORT_GIVEN\"";
    const RunResult given =
        run_to_end({.program = shell(script),
                    .environment = std::vector<std::string>{"SUPPORT_GIVEN=given"},
                    .output = Stream::pipe()},
                   "", time_limit);
    const RunResult inherited =
        run_to_end({.program = shell(script), .output = Stream::pipe()}, "", time_limit);
    ::unsetenv("SUPPORT_INHERITED");
    EXPECT_EQ(given.output, "unset|given");
    // Nothing follows the bar because SUPPORT_GIVEN exists only in the other run's environment.
    EXPECT_EQ(inherited.output, "yes|");
}

TEST(ChildProgram, FunctionRunsInACopyThatExitsWhenItReturns) {
    // The unary plus turns the lambda into the plain function pointer that Program holds. It calls
    // write directly because text left in a stdio buffer would be lost at _exit.
    const RunResult run = run_to_end({.program =
                                          +[] {
                                              [[maybe_unused]] const auto written =
                                                  ::write(STDOUT_FILENO, "from the copy", 13);
                                          },
                                      .output = Stream::pipe()},
                                     "", time_limit);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.output, "from the copy");
}

TEST(ChildProgram, FunctionLeadsASessionOfItsOwn) {
    const RunResult run = run_to_end(
        {.program = +[] { ::_exit(::getsid(0) == ::getpid() ? 0 : 1); }}, "", time_limit);
    EXPECT_EQ(run.exit.code, 0);
}

// The copy holds no end of the test's: its input ends when the test closes
// it, and the terminal hangs up once the test closes its slave.
TEST(ChildProgram, FunctionHoldsNoneOfTheTestsDescriptors) {
    // The count travels back as the exit code, which keeps only the low eight bits, so inputs must
    // stay below 256 bytes.
    const auto bytes_read_to_the_end = [] {
        char byte = 0;
        int count = 0;
        while (::read(STDIN_FILENO, &byte, 1) == 1) {
            ++count;
        }
        ::_exit(count);
    };
    Child reader({.program = +bytes_read_to_the_end, .input = Stream::pipe()});
    ASSERT_EQ(::write(reader.input(), "abc", 3), 3);
    // The pipe ends only when its last write end is closed. Had the copy kept the one it inherited
    // at the fork, its read would block and the wait below would run out.
    reader.close_input();
    const auto status = reader.wait_exit(time_limit);
    ASSERT_TRUE(status.has_value()) << "its input never ended";
    EXPECT_EQ(status->code, 3);

    PseudoTerminal terminal(25, 80);
    // Sleeps until killed, with no standard stream on the terminal, so only a leftover descriptor
    // could hold the slave open. Its destructor ends it, before the terminal declared above is
    // destroyed.
    Child sleeper({.program = +[] { ::pause(); },
                   .terminal = &terminal,
                   .input = Stream::closed(),
                   .output = Stream::closed(),
                   .error = Stream::closed()});
    terminal.close_slave();
    pollfd master{terminal.master(), POLLIN, 0};
    ASSERT_EQ(::poll(&master, 1, 5000), 1) << "the terminal never hung up";
    EXPECT_NE(master.revents & POLLHUP, 0);
}

// ---- Signals, its end, and waiting for it ----

TEST(ChildSignals, StartAtTheirDefaultsWhateverTheTestsAre) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGTERM, &ignore, &before);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &usr1, nullptr);

    // If the ignored or blocked state reached the shell, kill would not end it and the script
    // would go on to exit with 3.
    Child ignored({.program = shell("kill -TERM $$; exit 3")});
    Child blocked({.program = shell("kill -USR1 $$; exit 3")});
    const auto ignored_status = ignored.wait_exit(time_limit);
    const auto blocked_status = blocked.wait_exit(time_limit);

    ::sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
    ::sigaction(SIGTERM, &before, nullptr);
    // Asserted only after the signal state is restored, since a failed ASSERT returns at once and
    // would leave later tests with it changed.
    ASSERT_TRUE(ignored_status.has_value());
    ASSERT_TRUE(blocked_status.has_value());
    EXPECT_EQ(ignored_status->signal, SIGTERM);
    EXPECT_EQ(blocked_status->signal, SIGUSR1);
}

TEST(ChildEnd, PidIsTheChildsOwn) {
    Child child({.program = shell("echo $$"), .output = Stream::pipe()});
    ASSERT_TRUE(child.wait_exit(time_limit).has_value());
    EXPECT_EQ(everything_in(child.output()), std::to_string(child.pid()) + "\n");
}

TEST(ChildEnd, WaitGivesUpAtItsLimitAndKillEndsIt) {
    Child child({.program = std::vector<std::string>{"sleep", "30"}});
    EXPECT_FALSE(child.wait_exit(50ms).has_value());
    EXPECT_EQ(child.kill().signal, SIGKILL);
    // Comes from the stored status: a second wait4 for a reaped pid would fail.
    const auto again = child.poll_exit();
    ASSERT_TRUE(again.has_value()) << "once reaped, the status stays";
    EXPECT_EQ(again->signal, SIGKILL);
}

TEST(ChildEnd, DestructorEndsAndReapsARunningChild) {
    pid_t pid = 0;
    {
        Child child({.program = std::vector<std::string>{"sleep", "30"}});
        pid = child.pid();
    }
    // Signal 0 delivers nothing and only checks that the pid exists; a zombie would still make it
    // return 0.
    EXPECT_EQ(::kill(pid, 0), -1) << "the child is gone, not even a zombie";
}

TEST(ChildEnd, StatusTellsThePeakMemory) {
    Child child({.program = std::vector<std::string>{"true"}});
    EXPECT_GT(child.wait_exit().peak_resident_kib, 0);
}

} // namespace
} // namespace test_support
