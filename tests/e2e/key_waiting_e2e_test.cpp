// key_waiting on the real host: a program that polls for a key in a loop
// shows what it wrote and sees what is typed, in line mode and on the page.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "session_waits.hpp"
#include "support/run_to_end.hpp"
#include "terminal_session.hpp"

namespace e2e {
namespace {

struct PolledCase {
    const char* name;
    std::string typed;
    std::vector<std::string> lines; // one per key the program reads
};

void PrintTo(const PolledCase& c, std::ostream* out) {
    *out << c.name;
}

class PolledKeys : public ::testing::TestWithParam<std::tuple<const char*, PolledCase>> {};

// The prompt shows while the program polls, before any key is typed; the
// Ctrl-C waits as a key and breaks nothing.
TEST_P(PolledKeys, AreSeenWhileTheProgramPolls) {
    const auto& [scenario, c] = GetParam();
    SessionOptions options;
    options.argv = {DRIVER_PATH, scenario};
    TerminalSession session(options);
    ASSERT_TRUE(session.wait_for_row(0, "polling", startup)) << session.screen_text();
    session.type(c.typed);
    int row = 1;
    for (const std::string& line : c.lines) {
        ASSERT_TRUE(session.wait_for_row(row++, line)) << "expected " << line << "\n"
                                                       << session.screen_text();
    }
    session.type(".");
    expect_exit_code(session, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PolledKeys,
    ::testing::Combine(
        ::testing::Values("polled_keys", "polled_keys_on_the_page"),
        ::testing::Values(PolledCase{"Letter", "a", {"61h"}}, PolledCase{"CtrlC", "\x03", {"03h"}},
                          PolledCase{"LoneEscape", "\x1b", {"1Bh"}},
                          PolledCase{"UpWithItsScanCodeWaiting", "\x1b[A", {"00h waits 48h"}},
                          PolledCase{"ThreeKeys", "ab\x1b[B", {"61h", "62h", "00h waits 50h"}})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// From a pipe each byte is a key, waiting as soon as the pipe holds it.
TEST(PolledKeysFromAPipe, AreItsBytes) {
    const test_support::RunResult run =
        test_support::run_program({DRIVER_PATH, "polled_keys"}, "a\x1b.", 2s);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 0) << run.error;
    EXPECT_EQ(run.output, "polling\r\n61h\r\n1Bh\r\n");
}

// At the end of input a poll ends the program as a read does, whatever
// the input was: the keys it held are read first.
struct EndedInput {
    const char* name;
    std::string keys;
    test_support::Stream input;
    std::string output;
};

void PrintTo(const EndedInput& c, std::ostream* out) {
    *out << c.name;
}

class PolledKeysToTheEnd : public ::testing::TestWithParam<EndedInput> {};

TEST_P(PolledKeysToTheEnd, EndAsAReadDoes) {
    const EndedInput& c = GetParam();
    const test_support::RunResult run = test_support::run_program(
        {DRIVER_PATH, "polled_keys"}, c.keys, 2s, test_support::Stream::pipe(), c.input);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error, "console_driver: input ended\n");
    EXPECT_EQ(run.output, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PolledKeysToTheEnd,
    ::testing::Values(
        EndedInput{"DevNull", "", test_support::Stream::file("/dev/null"), "polling\r\n"},
        EndedInput{"EmptyPipe", "", test_support::Stream::broken_pipe(), "polling\r\n"},
        EndedInput{"PipeOfKeys", "ab", test_support::Stream::pipe(), "polling\r\n61h\r\n62h\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
