/*
 * Runs small real programs and checks what a run gives back: whole and separate streams, exit
 * codes and signals, the time limit, the break and the terminal's draining. The sizes are chosen
 * to fill a pipe or a terminal, so a run that wrote everything before reading would hang until its
 * limit and fail on timed_out. The parameterized test puts one shell script through run_program
 * with different streams.
 */
#include "run_to_end.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace test_support {
namespace {

using namespace std::chrono_literals;

// Only a bound for runs that should end by themselves; the test of the limit passes its own,
// shorter one.
constexpr auto time_limit = 5s;

ChildOptions piped(std::vector<std::string> argv) {
    return {.program = std::move(argv),
            .input = Stream::pipe(),
            .output = Stream::pipe(),
            .error = Stream::pipe()};
}

// Far more than a pipe holds, either way.
const std::string megabyte(1 << 20, 'k');

TEST(RunToEnd, InputAndOutputBeyondAPipesBufferPassWhole) {
    // cat writes while it still has input to read, so the run has to write and read by turns.
    const RunResult run = run_to_end(piped({"cat"}), megabyte, time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.output.size(), megabyte.size());
    EXPECT_EQ(run.output, megabyte);
}

TEST(RunToEnd, ChildThatReadsNoInputEndsTheRunNotTheTest) {
    // The shell exits with most of the megabyte unread, so a write fails; that must close the
    // input and still give code 4.
    const RunResult run = run_to_end(piped({"/bin/sh", "-c", "exit 4"}), megabyte, time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 4);
}

TEST(RunToEnd, OutputAndErrorStayApart) {
    const RunResult run = run_to_end(
        piped({"/bin/sh", "-c", "printf out; printf err >&2; printf more"}), "", time_limit);
    // The two writes to standard output join in order, with nothing of the error written between
    // them.
    EXPECT_EQ(run.output, "outmore");
    EXPECT_EQ(run.error, "err");
}

TEST(RunToEnd, ChildPastTheTimeLimitIsKilled) {
    // The child would sleep far past 200 ms, so only the kill can end it, and the status names
    // that signal.
    const RunResult run = run_to_end(piped({"sleep", "100"}), "", 200ms);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.exit.signal, SIGKILL);
}

// More than the terminal holds: undrained, the child would block on it.
TEST(RunToEnd, TerminalIsDrainedMeanwhile) {
    PseudoTerminal terminal(25, 80);
    // Writing to /dev/tty takes the bytes past the pipes to the controlling terminal. The shell
    // reaches exit 5 only after head has written all 300000.
    ChildOptions options = piped({"/bin/sh", "-c", "yes | head -c 300000 > /dev/tty; exit 5"});
    options.terminal = &terminal;
    const RunResult run = run_to_end(options, "", time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 5);
}

// yes writes until the break, which comes once, after the bytes asked for.
TEST(RunToEnd, BreakAfterOutputEndsAnEndlessChild) {
    const RunResult run = run_to_end(piped({"yes"}), "", time_limit, 100000);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.signal, SIGINT);
    // At least, not exactly: one read takes all that is there, so the count can pass the mark
    // before it is compared.
    EXPECT_GE(run.output.size(), 100000U);
}

TEST(RunToEnd, NoBreakForAChildThatWritesLess) {
    // Five bytes stay below the mark of 6; the sleep keeps the child alive long enough for a wrong
    // break to hit it.
    const RunResult run =
        run_to_end(piped({"/bin/sh", "-c", "printf 12345; sleep 0.1"}), "", time_limit, 6);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.signal, 0);
    EXPECT_EQ(run.exit.code, 0);
}

// One case for run_program. keys must be empty where input is no pipe, or the run throws.
struct ProgramRun {
    const char* name;
    Stream output;
    Stream input;
    std::string keys;
    std::string output_read; // standard output's bytes read back
    std::string error_read;
    int code;
};

void PrintTo(const ProgramRun& run, std::ostream* out) {
    *out << run.name;
}

// The script echoes its input to its output and tells on standard error
// whether its write failed.
const ProgramRun program_runs[] = {
    {"keys_to_a_pipe", Stream::pipe(), Stream::pipe(), "keys", "keys", "ok\n", 0},
    {"to_a_full_device", Stream::full_device(), Stream::pipe(), "keys", "", "failed\n", 1},
    {"input_closed", Stream::pipe(), Stream::closed(), "", "", "failed\n", 1},
};

class RunProgram : public testing::TestWithParam<ProgramRun> {};

TEST_P(RunProgram, ReadsBackOutputAndError) {
    const ProgramRun& expected = GetParam();
    // The script's answer follows cat's exit code: a failed read or write gives "failed" and code
    // 1.
    const RunResult run =
        run_program({"/bin/sh", "-c", "if cat; then echo ok >&2; else echo failed >&2; exit 1; fi"},
                    expected.keys, time_limit, expected.output, expected.input);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, expected.output_read);
    // Only the end is compared, as cat writes its own message, whose words differ between systems,
    // before the script's.
    EXPECT_TRUE(run.error.ends_with(expected.error_read)) << run.error;
    EXPECT_EQ(run.exit.code, expected.code);
}

INSTANTIATE_TEST_SUITE_P(Streams, RunProgram, testing::ValuesIn(program_runs),
                         [](const testing::TestParamInfo<ProgramRun>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(RunToEnd, InputNeedsAPipe) {
    // The options name no input stream, and the default is not a pipe, so the keys have nowhere to
    // go.
    EXPECT_THROW(run_to_end({.program = std::vector<std::string>{"cat"}}, "keys", time_limit),
                 std::invalid_argument);
}

} // namespace
} // namespace test_support
