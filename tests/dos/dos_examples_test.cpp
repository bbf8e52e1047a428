// Every example run of the registry on the DOS edition in DOSBox: its keys
// typed, its final page, its bytes with standard output redirected and its
// return code as the registry has them, the cursor as the scripted machine
// leaves it. And each of the table's departures, run, shows what the table
// says DOSBox does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "departures.hpp"
#include "dos_checks.hpp"
#include "example_script.hpp"

namespace dos_tests {
namespace {

using examples::ExampleProgram;

// The example as DOSBox runs it; a run that only the break ends is taken
// where it goes to write the byte after its registered ones.
DosRun example_run(const ExampleProgram& example, bool redirected) {
    DosRun run{.program = std::string(example.executable),
               .keys = character_keys(example.keys),
               .output_redirected = redirected};
    if (example.break_after_writes) {
        covered_by(Departure::no_break);
        run.page_after_writes = example.output.size();
        run.stop_at_that_page = true;
    }
    return run;
}

class DosExampleRuns : public ::testing::TestWithParam<ExampleProgram> {};

TEST_P(DosExampleRuns, TypedLeaveTheRegisteredPageCursorAndCode) {
    const ExampleProgram& example = GetParam();
    const DosResult result = run_in_dosbox(example_run(example, false));
    console::testing::Script script = examples::example_script(example);
    if (example.break_after_writes) {
        script.break_after_writes.reset();
        script.stop_after_writes = example.output.size();
    }
    const console::testing::Run model = console::testing::run(example.program, script);

    const std::optional<console::testing::Screen>& page =
        example.break_after_writes ? result.page_after_writes : result.end_page;
    ASSERT_TRUE(page) << result.summary();
    EXPECT_EQ(screen_rows(*page), example.screen) << result.summary();
    EXPECT_EQ(screen_differences(*page, model.screen), "");
    if (!example.break_after_writes) {
        EXPECT_EQ(result.return_code, example.return_code) << result.summary();
    }
}

TEST_P(DosExampleRuns, RedirectedWriteTheRegisteredBytesAndCode) {
    const ExampleProgram& example = GetParam();
    const DosResult result = run_in_dosbox(example_run(example, true));
    std::string expected = example.output;
    if (closes_with_echo(example.name)) {
        covered_by(Departure::echo_into_a_file);
        expected.pop_back();
    }
    EXPECT_EQ(result.output, expected) << result.summary();
    if (!example.break_after_writes) {
        EXPECT_EQ(result.return_code, example.return_code) << result.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, DosExampleRuns,
                         ::testing::ValuesIn(examples::example_programs()),
                         [](const auto& info) { return info.param.name; });

// A departure's own run: the keys typed, or a file of keys.
struct DepartureCase {
    const char* name;
    Departure departure;
    const char* program;
    std::vector<Keystroke> keys;
    std::optional<std::string> input_file = std::nullopt;
};

void PrintTo(const DepartureCase& c, std::ostream* out) {
    *out << c.name;
}

class DosDepartures : public ::testing::TestWithParam<DepartureCase> {};

TEST_P(DosDepartures, AreWhatTheTableSays) {
    const DepartureCase& c = GetParam();
    covered_by(c.departure);
    const ExampleProgram& program = examples::example_program(c.program);
    DosRun run{
        .program = std::string(program.executable), .keys = c.keys, .input_file = c.input_file};
    switch (c.departure) {
    case Departure::enter_echoed:
    case Departure::ctrl_c_returned:
    case Departure::grey_key_echoed:
        expect_closing_echo(program, run, *dosbox_closing_echo(c.keys.back()), names(c.keys));
        break;
    case Departure::redirected_input_echo: {
        // The model's page where it reads the closing key, which DOSBox
        // reads from the file but shows not.
        const DosResult result = run_in_dosbox(run);
        const std::string keys = c.input_file->substr(0, c.input_file->size() - 1);
        const console::testing::Run model = on_the_model(program, console::testing::keys(keys));
        ASSERT_TRUE(result.end_page) << result.summary();
        EXPECT_EQ(screen_differences(*result.end_page, model.screen), "");
        EXPECT_EQ(result.return_code, 0) << result.summary();
        break;
    }
    case Departure::flush_at_file_end: {
        run.time_limit = std::chrono::seconds(2);
        const DosResult result = run_in_dosbox(run);
        EXPECT_TRUE(result.timed_out) << result.summary();
        EXPECT_EQ(result.return_code, std::nullopt) << result.summary();
        break;
    }
    case Departure::off_the_page:
        expect_report_from_off_the_page(program, run, names(c.keys));
        break;
    default:
        FAIL() << "no run of its own";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DosDepartures,
    ::testing::Values(
        DepartureCase{"enter_echoed", Departure::enter_echoed, "fibonacci",
                      character_keys("8") + std::vector{x_key("Return", {{'\r', false}})}},
        DepartureCase{"ctrl_c_returned", Departure::ctrl_c_returned, "pairsum",
                      character_keys("123a") + std::vector{x_key("ctrl+c", {{3, false}})}},
        DepartureCase{"grey_key_echoed", Departure::grey_key_echoed, "complement",
                      character_keys("105") + std::vector{grey_key("Left", console::key::left)}},
        DepartureCase{
            "redirected_input_echo", Departure::redirected_input_echo, "fibonacci", {}, "8x"},
        DepartureCase{"flush_at_file_end",
                      Departure::flush_at_file_end,
                      "average",
                      {},
                      examples::example_run("average").keys},
        DepartureCase{"off_the_top", Departure::off_the_page, "trail",
                      character_keys("wwwwwwwwwwwwwx")},
        DepartureCase{"off_the_bottom", Departure::off_the_page, "trail",
                      character_keys("sssssssssssssx")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dos_tests
