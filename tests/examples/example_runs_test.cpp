// Every registered example run on the scripted machine gives the bytes, the
// page and the ending its files hold; and a registry with a file missing or
// malformed is refused, naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "example_script.hpp"

namespace {

using examples::ExampleProgram;

console::testing::Run run_example(const ExampleProgram& example, bool redirected) {
    console::testing::Script script = examples::example_script(example);
    script.output_redirected = redirected;
    return console::testing::run(example.program, script);
}

class ExampleRuns : public ::testing::TestWithParam<ExampleProgram> {};

// No keys may be left over: a program that ends early fails here even if its output matches.
TEST_P(ExampleRuns, RedirectedWriteTheRegisteredBytesAndEndAsListed) {
    const console::testing::Run run = run_example(GetParam(), true);
    EXPECT_EQ(run.output, GetParam().output);
    EXPECT_EQ(run.return_code, GetParam().return_code);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.keys_left, 0U);
}

TEST_P(ExampleRuns, OnAConsoleLeaveTheRegisteredPage) {
    const console::testing::Run run = run_example(GetParam(), false);
    const std::vector<std::string>& screen = GetParam().screen;
    // Rows past the end of the registered screen must be empty, since the file leaves out the
    // blank rows at the bottom. The cast makes a failure print the row as a number, not as a
    // character.
    for (std::uint8_t row = 0; row < console::testing::Screen::rows; ++row) {
        EXPECT_EQ(run.row_text(row), row < screen.size() ? screen[row] : "") << "row " << int{row};
    }
    EXPECT_EQ(run.return_code, GetParam().return_code);
}

// The run's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, ExampleRuns, ::testing::ValuesIn(examples::example_programs()),
                         [](const auto& info) { return info.param.name; });

// Counting the names shows a run listed twice as 2, and a missing or unexpected one as a
// difference between the maps. A new program has to be added here as well.
TEST(ExampleRunsRegistry, ListsEveryProgramOnce) {
    std::map<std::string, int> listed;
    for (const examples::ExampleRun& run : examples::example_runs()) {
        ++listed[run.name];
    }
    EXPECT_EQ(listed, (std::map<std::string, int>{{"average", 1},
                                                  {"complement", 1},
                                                  {"fibonacci", 1},
                                                  {"marquee", 1},
                                                  {"pairsum", 1},
                                                  {"trail", 1}}));
}

// A registry of one run, written into a folder of its own, that each case
// then breaks in one place.
class RegistryFiles : public ::testing::Test {
  protected:
    // The folder carries the test's name, so tests running side by side don't share one, and
    // anything an aborted run left is cleared first. A parameterized test's name holds a slash,
    // which makes the path two folders deep; create_directories() makes both.
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("examples_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write("runs", "# name code writes\n\nspin 130 12\n");
        write("spin.keys", "b");
        write("spin.out", "3938\r\n");
        // A blank row in the middle and leading blanks are valid; just trailing ones are refused.
        write("spin.screen", "38\n\n   $\n");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Replaces the file's whole content. The temporary stream closes at the end of the statement,
    // so the text is on file before a load reads it.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }

    std::filesystem::path dir_;
};

TEST_F(RegistryFiles, ReadsEachFileAsItsBytes) {
    const std::vector<examples::ExampleRun> runs = examples::load_example_runs(dir_);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].name, "spin");
    EXPECT_EQ(runs[0].keys, "b");
    EXPECT_EQ(runs[0].output, "3938\r\n");
    EXPECT_EQ(runs[0].screen, (std::vector<std::string>{"38", "", "   $"}));
    EXPECT_EQ(runs[0].return_code, 130);
    EXPECT_EQ(runs[0].break_after_writes, 12U);
}

TEST_F(RegistryFiles, ARunWithoutACountEndsOfItself) {
    // With two fields the count stays unset, which differs from a count of 0.
    write("runs", "spin 0\n");
    EXPECT_EQ(examples::load_example_runs(dir_).at(0).break_after_writes, std::nullopt);
}

// One change to the valid registry, and a part of the message it must lead to.
struct Breakage {
    const char* name;
    const char* file;
    const char* text; // nullptr: the file is removed
    const char* said;
};

void PrintTo(const Breakage& b, std::ostream* out) {
    *out << b.name;
}

// SetUp() has written the valid registry before each case, so the one file the case changes is the
// sole cause of the refusal.
class BrokenRegistry : public RegistryFiles, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenRegistry, IsRefusedNamingWhatIsWrong) {
    const Breakage& b = GetParam();
    if (b.text == nullptr) {
        std::filesystem::remove(dir_ / b.file);
    } else {
        write(b.file, b.text);
    }
    // An exception of another type isn't caught here and fails the test, so the cases also fix the
    // type that load_example_runs() throws.
    try {
        examples::load_example_runs(dir_);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(b.said), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRegistry,
    ::testing::Values(
        Breakage{"no_list", "runs", nullptr, "cannot read"},
        Breakage{"no_keys", "spin.keys", nullptr, "spin.keys"},
        Breakage{"no_output", "spin.out", nullptr, "spin.out"},
        Breakage{"no_screen", "spin.screen", nullptr, "spin.screen"},
        Breakage{"no_return_code", "runs", "spin\n", "runs:1"},
        Breakage{"return_code_not_a_number", "runs", "# x\nspin zero\n", "runs:2: zero"},
        Breakage{"count_not_a_number", "runs", "spin 130 12x\n", "12x is not a number"},
        Breakage{"negative_count", "runs", "spin 130 -1\n", "-1 is not a number"},
        Breakage{"a_field_too_many", "runs", "spin 130 12 4\n", "runs:1"},
        Breakage{"screen_row_ending_in_a_blank", "spin.screen", "38 \n", "row 0 ends in a blank"},
        Breakage{"screen_ending_in_a_blank_row", "spin.screen", "38\n\n", "blank row"},
        Breakage{"screen_without_a_last_line_end", "spin.screen", "38", "no line end"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
