#include "run_to_end.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <stdexcept>

namespace test_support {
namespace {

using namespace std::chrono_literals;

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
    const RunResult run = run_to_end(piped({"cat"}), megabyte, time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.output.size(), megabyte.size());
    EXPECT_EQ(run.output, megabyte);
}

TEST(RunToEnd, ChildThatReadsNoInputEndsTheRunNotTheTest) {
    const RunResult run = run_to_end(piped({"/bin/sh", "-c", "exit 4"}), megabyte, time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 4);
}

TEST(RunToEnd, OutputAndErrorStayApart) {
    const RunResult run = run_to_end(
        piped({"/bin/sh", "-c", "printf out; printf err >&2; printf more"}), "", time_limit);
    EXPECT_EQ(run.output, "outmore");
    EXPECT_EQ(run.error, "err");
}

TEST(RunToEnd, ChildPastTheTimeLimitIsKilled) {
    const RunResult run = run_to_end(piped({"sleep", "100"}), "", 200ms);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.exit.signal, SIGKILL);
}

// More than the terminal holds: undrained, the child would block on it.
TEST(RunToEnd, TerminalIsDrainedMeanwhile) {
    PseudoTerminal terminal(25, 80);
    ChildOptions options = piped({"/bin/sh", "-c", "yes | head -c 300000 > /dev/tty; exit 5"});
    options.terminal = &terminal;
    const RunResult run = run_to_end(options, "", time_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 5);
}

TEST(RunToEnd, InputNeedsAPipe) {
    EXPECT_THROW(run_to_end({.program = std::vector<std::string>{"cat"}}, "keys", time_limit),
                 std::invalid_argument);
}

} // namespace
} // namespace test_support
