// The trace of each program's example run against its record (NAME.trace
// beside this file). CONSOLE_UPDATE_TRACES=1 writes the records afresh,
// for a change that means to alter them; review the difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "example_script.hpp"

namespace {

using examples::ExampleProgram;

// Both tests run through here, so a traced and an untraced run of a program get the same script
// but for this flag.
console::testing::Run run_example(const ExampleProgram& example, bool traced) {
    console::testing::Script script = examples::example_script(example);
    script.traced = traced;
    return console::testing::run(example.program, script);
}

std::string record_path(const ExampleProgram& example) {
    return std::string(TRACES_DIR) + "/" + std::string(example.name) + ".trace";
}

// Returns an empty string when the texts agree line by line, otherwise the first differing line
// from each, numbered from 1. A failure then shows one line instead of two whole traces.
std::string first_difference(const std::string& got, const std::string& want) {
    std::istringstream got_lines(got);
    std::istringstream want_lines(want);
    std::string g;
    std::string w;
    for (int line = 1;; ++line) {
        const bool more_got = static_cast<bool>(std::getline(got_lines, g));
        const bool more_want = static_cast<bool>(std::getline(want_lines, w));
        if (!more_got && !more_want) {
            return "";
        }
        if (g != w || more_got != more_want) {
            return "line " + std::to_string(line) + ":\n  traced: " + (more_got ? g : "(none)") +
                   "\n  record: " + (more_want ? w : "(none)");
        }
    }
}

class ExampleTraces : public ::testing::TestWithParam<ExampleProgram> {};

TEST_P(ExampleTraces, MatchTheirRecord) {
    const std::string trace = run_example(GetParam(), true).trace;
    const std::string path = record_path(GetParam());
    // Only the variable's presence counts, so even an empty value or 0 rewrites the records.
    if (std::getenv("CONSOLE_UPDATE_TRACES") != nullptr) {
        // Binary mode here and in the read below keeps line ends as they are on each platform. The
        // unnamed stream closes at the end of this statement.
        std::ofstream(path, std::ios::binary) << trace;
        // Skipping also leaves the test, so a run that writes records is reported as skipped, not
        // as a match.
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "no record " << path;
    const std::string record{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    EXPECT_EQ(first_difference(trace, record), "");
}

TEST_P(ExampleTraces, LeaveTheRunAsItIsUntraced) {
    const console::testing::Run traced = run_example(GetParam(), true);
    const console::testing::Run plain = run_example(GetParam(), false);
    EXPECT_EQ(traced.output, plain.output);
    EXPECT_EQ(traced.error, plain.error);
    EXPECT_EQ(traced.return_code, plain.return_code);
    EXPECT_EQ(traced.keys_left, plain.keys_left);
    EXPECT_EQ(traced.bells, plain.bells);
    // Row by row first, so that a difference in text names its row. The whole-screen comparison
    // after the loop catches what text can't show.
    for (std::uint8_t row = 0; row < console::testing::Screen::rows; ++row) {
        EXPECT_EQ(traced.row_text(row), plain.row_text(row)) << "row " << int{row};
    }
    EXPECT_TRUE(traced.screen == plain.screen) << "another attribute or cursor";
}

INSTANTIATE_TEST_SUITE_P(Programs, ExampleTraces, ::testing::ValuesIn(examples::example_programs()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
