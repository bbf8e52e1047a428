// Keys from a file or pipe while the page shows on standard output's
// terminal (printf 'wwz x' | trail): the program sets that terminal's modes
// for drawing, and hands them back as they were when it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "programs.hpp"
#include "support/files.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct PipedKeys {
    const char* name;
    const char* path;
    const char* keys; // a whole run, to its end
    int code;
};

constexpr PipedKeys runs[] = {
    {"trail_to_its_report", trail_path, "wwz x", 0},
    {"trail_keys_ended", trail_path, "ww", 1},
    {"fibonacci", fibonacci_path, "8x", 0},
};

void PrintTo(const PipedKeys& run, std::ostream* out) {
    *out << run.name;
}

class PipedKeysDisplayModes : public ::testing::TestWithParam<PipedKeys> {};

TEST_P(PipedKeysDisplayModes, AreHandedBack) {
    const PipedKeys& run = GetParam();
    const test_support::TemporaryFolder folder;
    const std::string keys_path = (folder.path() / "keys").string();
    std::ofstream(keys_path, std::ios::binary) << run.keys;
    e2e::SessionOptions options = started(run.path);
    options.stdin_path = keys_path;
    e2e::TerminalSession session(options);
    const auto status = session.wait_exit(startup);
    ASSERT_TRUE(status.has_value()) << "still running\n" << session.screen_text();
    EXPECT_EQ(status->code, run.code) << session.screen_text();
    session.settle();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Runs, PipedKeysDisplayModes, ::testing::ValuesIn(runs),
                         [](const ::testing::TestParamInfo<PipedKeys>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
