// Signals from outside whose default ends the process, the real-time ones
// and a SIGPIPE sent by kill among them: each still ends the process by that
// signal, and only once the terminal is the user's again.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "process_files.hpp"
#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct Waiting {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&);
};

// Page mode with the cursor hidden (trail, marquee) and line mode (fibonacci).
constexpr Waiting programs[] = {
    {"trail", trail_path, trail_obstacles_shown},
    {"marquee", marquee_path, marquee_mark_at_start},
    {"fibonacci", fibonacci_path, fibonacci_prompt_shown},
};

struct Sent {
    const char* name;
    int (*number)(); // the real-time range is the C library's choice, at run time
};

const Sent signals[] = {
    {"SIGRTMIN", [] { return static_cast<int>(SIGRTMIN); }},
    {"SIGRTMIN_plus_3", [] { return static_cast<int>(SIGRTMIN) + 3; }},
    {"SIGRTMAX", [] { return static_cast<int>(SIGRTMAX); }},
    // Not the one a write to a closed pipe raises, which gets its message.
    {"SIGPIPE", [] { return SIGPIPE; }},
};

void PrintTo(const Waiting& waiting, std::ostream* out) {
    *out << waiting.name;
}

void PrintTo(const Sent& sent, std::ostream* out) {
    *out << sent.name;
}

class SignalsEndingByDefault : public ::testing::TestWithParam<std::tuple<Waiting, Sent>> {};

TEST_P(SignalsEndingByDefault, EndByTheSignalWithTheTerminalHandedBack) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    const Waiting& waiting = std::get<0>(GetParam());
    const int signal = std::get<1>(GetParam()).number();
    e2e::TerminalSession session(started(waiting.path));
    ASSERT_TRUE(session.wait_until([&] { return waiting.ready(session); }, startup))
        << session.screen_text();

    session.send_signal(signal);
    const auto status = session.wait_exit(std::chrono::seconds(3));
    ASSERT_TRUE(status.has_value()) << "still running after signal " << signal;
    EXPECT_EQ(status->signal, signal) << "code " << status->code;
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(
    ProgramsSignals, SignalsEndingByDefault,
    ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(signals)),
    [](const ::testing::TestParamInfo<SignalsEndingByDefault::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
} // namespace terminal_safety
