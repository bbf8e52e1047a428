// How long a lone ESC waits for the rest of a sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using namespace std::chrono_literals;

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

} // namespace
} // namespace terminal_safety
