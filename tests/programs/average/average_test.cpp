/*
 * Plays key scripts into average::run in process and checks the bytes written, the rows shown, the
 * return code and the keys left over. All tests but one go through run_average; the parameterized
 * ones take keys and expected text from the table below their fixture. A script that runs out
 * before the closing key ends the run with code 1, so a test expecting 0 must supply ten accepted
 * entries and one key more.
 */
#include "average.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "average_example.hpp"
#include "testing/scripted_machine.hpp"

namespace {

using console::testing::Key;
using console::testing::Keys;
using console::testing::keys;
using console::testing::keys_ahead;
using console::testing::Script;

using average_test::closing;
using average_test::example;
using average_test::example_entries;
using average_test::example_output;
using average_test::example_screen;
using average_test::prompt;

// Names each table case in test listings.
template <typename Case>
requires requires(const Case& c) {
    // Limits the template to cases with a name member, leaving other types to GoogleTest's own
    // printing or to an overload such as BaseCase's.
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

console::testing::Run run_average(const Keys& script_keys) {
    Script script;
    script.keys = script_keys;
    script.program_name = "average";
    return console::testing::run(average::run, script);
}

TEST(AverageExample, WritesTheExampleBytesAndDoesNotEchoTheClosingKey) {
    const auto run = run_average(keys(example.keys));
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.error, "");
    // The closing key leaves no byte in the output, so the empty queue is what shows that it was
    // read.
    EXPECT_EQ(run.keys_left, 0U);
}

TEST(AverageExample, PageShowsTheExampleScreenWithTabsExpanded) {
    const auto run = run_average(keys(example.keys));
    for (std::size_t row = 0; row < example_screen.size(); ++row) {
        EXPECT_EQ(run.row_text(static_cast<std::uint8_t>(row)), example_screen[row])
            << "row " << row;
    }
    EXPECT_EQ(run.row_text(13), "");
    EXPECT_EQ(run.screen.cursor_row, 12);
    EXPECT_EQ(run.screen.cursor_column, 20);
}

TEST(AverageExample, OutputStartsWhereTheCursorStands) {
    Script script;
    script.keys = keys(example.keys);
    const auto run = console::testing::run(
        average::run, script, [](console::platform::Page& page) { page.set_cursor(3, 0); });
    EXPECT_EQ(run.row_text(0), "");
    EXPECT_EQ(run.row_text(3), example_screen[0]);
    // With the cursor starting on row 3, the closing text moves from row 12 to row 15.
    EXPECT_EQ(run.row_text(15), "Press key to exit...");
}

struct AverageCase {
    const char* name;
    std::string entry_keys;
    std::string average;
};

class Averages : public ::testing::TestWithParam<AverageCase> {};

TEST_P(Averages, WritesTwoDigitsCommaAndTenths) {
    const auto& c = GetParam();
    const auto run = run_average(keys(c.entry_keys + "x"));
    EXPECT_EQ(run.return_code, 0);
    const std::string tail = c.average + closing;
    // A shorter output would make the subtraction below wrap round and substr throw, so the test
    // stops here first.
    ASSERT_GE(run.output.size(), tail.size());
    EXPECT_EQ(run.output.substr(run.output.size() - tail.size()), tail);
    // The average stands alone at the start of the line after the last entry.
    EXPECT_EQ(run.row_text(10), c.average);
}

// With ten entries the last digit of the sum is the tenths, with no rounding: 40 to 49 add up to
// 445, giving 44,5; nine 40s and a 99 to 459, giving 45,9; the example to 671, giving 67,1.
INSTANTIATE_TEST_SUITE_P(
    Entries, Averages,
    ::testing::Values(AverageCase{"all_40", "40404040404040404040", "40,0"},
                      AverageCase{"all_99", "99999999999999999999", "99,0"},
                      AverageCase{"forty_to_forty_nine", "40414243444546474849", "44,5"},
                      AverageCase{"nine_40_one_99", "40404040404040404099", "45,9"},
                      AverageCase{"example", example_entries, "67,1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BaseCase {
    std::string entry;
    std::string line;
};

void PrintTo(const BaseCase& c, std::ostream* out) {
    *out << c.entry;
}

class BaseForms : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseForms, EntryLineHoldsHexOctalAndBinary) {
    const auto& c = GetParam();
    // Nine entries of 40 and the closing key bring the run to its normal end; just the first line
    // is compared.
    const auto run = run_average(keys(c.entry + "404040404040404040x"));
    const std::string first_line = prompt + c.entry + c.line + "\n\r";
    EXPECT_EQ(run.output.substr(0, first_line.size()), first_line);
}

// Octal is padded to three digits and binary to eight: 43 is 2Bh, 053o and 00101011. The entry
// doubles as the test name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(Entries, BaseForms,
                         ::testing::Values(BaseCase{"40", "\t28h\t050o\t00101000"},
                                           BaseCase{"99", "\t63h\t143o\t01100011"},
                                           BaseCase{"75", "\t4Bh\t113o\t01001011"},
                                           BaseCase{"43", "\t2Bh\t053o\t00101011"},
                                           BaseCase{"90", "\t5Ah\t132o\t01011010"}),
                         [](const auto& info) { return info.param.entry; });

struct RefusedCase {
    const char* name;
    Keys refused;
};

class RefusedTens : public ::testing::TestWithParam<RefusedCase> {};

// Refused keys ahead of the first tens digit leave no trace in the bytes.
TEST_P(RefusedTens, LeavesNoTrace) {
    // A refused key is used up while the wait for the tens digit goes on, so the example's keys
    // behind it still give the same bytes.
    const auto run = run_average(GetParam().refused + keys(example.keys));
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.bells, 0U);
}

// The tens digit must be 4 to 9, which keeps entries within 40 to 99. The colon comes right after
// 9 and checks the upper bound. 0xB7 is the character 7 with its top bit set and must not pass for
// a 7. The extended key is two bytes, and both are refused.
INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedTens,
    ::testing::Values(RefusedCase{"digits_0_to_3", keys("0123")},
                      RefusedCase{"letters", keys("axZ")},
                      RefusedCase{"enter_backspace_escape_tab", keys("\r\b\x1b\t")},
                      RefusedCase{"colon_above_nine", keys(":")},
                      RefusedCase{"ctrl_c_while_waiting", Keys{{console::testing::ctrl_c, false}}},
                      RefusedCase{"bit_7_digit", Keys{{0xB7, false}}},
                      RefusedCase{"extended_key", Keys{{0, false}, {0x48, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AverageEntry, UnitsTakeEveryDigitZeroToNine) {
    const auto run = run_average(keys("40414243444546474849x"));
    EXPECT_EQ(run.return_code, 0);
    for (std::uint8_t row = 0; row < 10; ++row) {
        EXPECT_EQ(run.row_text(row).substr(prompt.size(), 2), "4" + std::to_string(row));
    }
}

TEST(AverageEntry, RefusedUnitsKeyLeavesTheTensDigitStanding) {
    // The 7 is echoed once and still pairs with the 5 after three refused keys. The script ends
    // after this one entry, hence code 1 and a second prompt at the end of the output.
    const auto run = run_average(keys("7") + keys("a\r:") + keys("5"));
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.output, prompt + "75\t4Bh\t113o\t01001011\n\r" + prompt);
}

// Flushed mode: every attempt first discards what waits, so only keys that
// arrive while a read waits count.
struct FlushCase {
    const char* name;
    Keys script;
};

class KeysTypedAhead : public ::testing::TestWithParam<FlushCase> {};

TEST_P(KeysTypedAhead, NeverCount) {
    const auto run = run_average(GetParam().script);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.keys_left, 0U);
}

// Each typed-ahead key would change the result if it counted: the 9 behind the 7 would make the
// first entry 79 instead of 75, and the 8 behind the refused 3 would become a tens digit.
INSTANTIATE_TEST_SUITE_P(
    Flushed, KeysTypedAhead,
    ::testing::Values(
        // Typed before the program started.
        FlushCase{"before_the_first_prompt", keys_ahead("55") + keys(example.keys)},
        // Typed right behind the tens digit, while it is echoed.
        FlushCase{"behind_the_tens_digit",
                  keys("7") + keys_ahead("9") + keys("5") + keys(example_entries.substr(2) + "x")},
        // Typed while the entry's line is written.
        FlushCase{"while_the_line_is_written",
                  keys("75") + keys_ahead("48") + keys(example_entries.substr(2) + "x")},
        // Typed behind a refused key: the next attempt flushes it too.
        FlushCase{"behind_a_refused_key", keys("3") + keys_ahead("8") + keys(example.keys)},
        // Typed before the closing text: the program waits for a key after it.
        FlushCase{"before_the_closing_text", keys(example_entries) + keys_ahead("y") + keys("x")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AverageClosing, KeyTypedAheadDoesNotEndTheProgram) {
    // The y is flushed before the closing read, which then finds no key: all the text is out, but
    // the code is 1.
    const auto run = run_average(keys(example_entries) + keys_ahead("y"));
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.output, example_output);
    EXPECT_EQ(run.error, "average: input ended\n");
}

TEST(AverageClosing, AnyKeyEndsWithCodeZeroAndIsNotShown) {
    // Ctrl-C counts as a plain key at this wait and gives 0. A zero byte is enough by itself, with
    // no second byte awaited.
    for (const std::uint8_t key : {std::uint8_t{'x'}, std::uint8_t{'\r'}, std::uint8_t{0},
                                   console::testing::ctrl_c, std::uint8_t{0xFF}}) {
        const auto run = run_average(keys(example_entries) + Keys{{key, false}});
        EXPECT_EQ(run.return_code, 0) << int{key};
        EXPECT_EQ(run.output, example_output) << int{key};
        EXPECT_EQ(run.row_text(12), "Press key to exit...") << int{key};
    }
}

struct EndedCase {
    const char* name;
    std::string typed;
    std::string output;
};

class InputEnded : public ::testing::TestWithParam<EndedCase> {};

TEST_P(InputEnded, EndsWithCodeOneKeepingWhatWasWritten) {
    const auto& c = GetParam();
    const auto run = run_average(keys(c.typed));
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.error, "average: input ended\n");
}

// Refused keys do not bring the prompt again, so 0123 leaves it written once. At the closing wait
// the output is already complete, yet the missing last key still makes the run fail.
INSTANTIATE_TEST_SUITE_P(
    MidEntry, InputEnded,
    ::testing::Values(EndedCase{"at_the_first_tens_digit", "", prompt},
                      EndedCase{"at_the_units_digit", "7", prompt + "7"},
                      EndedCase{"after_refused_keys", "0123", prompt},
                      EndedCase{"at_the_second_entry", "75",
                                prompt + "75\t4Bh\t113o\t01001011\n\r" + prompt},
                      EndedCase{"at_the_closing_wait", example_entries, example_output}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
