// A terminal that stops taking output (scrolled back, paused, a stalled
// connection) while a program writes to it as exact bytes: a Ctrl-C typed
// meanwhile ends the program as it would at a full pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "process_files.hpp"
#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;

// Waits, reading nothing of the terminal, until done holds.
bool unread_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The program sleeps in a write to the terminal (wait_woken) or in the wait
// before one.
bool blocked_writing(pid_t pid) {
    const std::string where = sleeping_in(pid);
    return where.find("wait_woken") != std::string::npos || where.find("poll") != std::string::npos;
}

struct StalledTerminal {
    const char* name;
    const char* term; // "" leaves TERM unset
};

const StalledTerminal stalled_terminals[] = {
    {"term_unset", ""},
    {"term_dumb", "dumb"},
};

void PrintTo(const StalledTerminal& terminal, std::ostream* out) {
    *out << terminal.name;
}

class CtrlCAtAStalledTerminal : public ::testing::TestWithParam<StalledTerminal> {};

TEST_P(CtrlCAtAStalledTerminal, EndsMarqueeWith130) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    e2e::SessionOptions options = started(marquee_path);
    options.term = GetParam().term;
    e2e::TerminalSession session(options);
    session.type("b");
    // The session reads nothing now: the terminal's buffer fills up.
    const pid_t pid = session.pid();
    ASSERT_TRUE(unread_until([&] { return blocked_writing(pid); }))
        << "not seen blocked writing its output";

    session.type("\x03");
    EXPECT_TRUE(unread_until([&] { return has_ended(pid); })) << "the Ctrl-C was not taken";
    expect_exit_code(session, 130);
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Terms, CtrlCAtAStalledTerminal, ::testing::ValuesIn(stalled_terminals),
                         [](const ::testing::TestParamInfo<StalledTerminal>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
