/*
 * Runs the program and its two input routines against scripted keys, and compares return code,
 * output bytes, page and unread keys with what is expected. Whole runs go through run_pairsum; a
 * single routine goes through run_routine, which keeps its result and then ends the program with
 * code 0. The tables cover accepted and refused keys, sums, the closing key and input that runs
 * out. Expected output is put together from the prompt texts below, so a changed prompt has to
 * change there too.
 */
#include "pairsum.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/testing.hpp"
#include "example_runs.hpp"

namespace {

using console::testing::Key;
using console::testing::Keys;
using console::testing::keys;
using console::testing::Script;

const std::string count_prompt = "Inserisci un numero compreso tra 1 e 5: ";
const std::string entry_prompt =
    "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': ";
const std::string result_label = "Risultato somma: ";
const std::string closing = "press any key...";

// Names each table case in test listings.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case types; the constraint keeps it off types without a name.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

console::testing::Run run_pairsum(const Keys& script_keys) {
    Script script;
    script.keys = script_keys;
    script.program_name = "pairsum";
    return console::testing::run(pairsum::run, script);
}

// Runs one of the program's routines and keeps what it returned.
struct RoutineRun {
    console::testing::Run run;
    // No routine can return -1, as they return std::uint8_t, so this value shows that the routine
    // did not come back.
    int result = -1;
};

RoutineRun run_routine(const std::function<std::uint8_t()>& routine, const Keys& script_keys) {
    RoutineRun routine_run;
    Script script;
    script.keys = script_keys;
    script.program_name = "pairsum";
    routine_run.run = console::testing::run(
        [&] {
            // The result is stored first, because exit_program ends the run; code 0 then tells a
            // routine that returned from one that ran out of keys, which gives 1.
            routine_run.result = routine();
            console::exit_program(0);
        },
        script);
    return routine_run;
}

const examples::ExampleRun& example = examples::example_run("pairsum");

TEST(PairsumExample, WritesTheExampleBytesAndEchoesTheClosingKey) {
    const auto run = run_pairsum(keys(example.keys));
    EXPECT_EQ(run.return_code, example.return_code);
    EXPECT_EQ(run.output, example.output);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.keys_left, 0U);
}

TEST(PairsumExample, PageShowsTheExampleScreen) {
    const auto run = run_pairsum(keys(example.keys));
    for (std::uint8_t row = 0; row < console::testing::Screen::rows; ++row) {
        EXPECT_EQ(run.row_text(row), row < example.screen.size() ? example.screen[row] : "")
            << "row " << int{row};
    }
    // Row 4 is the closing line: 16 characters of text and the echoed key put the cursor in column
    // 17.
    EXPECT_EQ(run.screen.cursor_row, 4);
    EXPECT_EQ(run.screen.cursor_column, 17);
}

struct CountCase {
    const char* name;
    Keys script;
    int count;
    std::string echo;
};

class EntryCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(EntryCount, TakesOnlyOneToFiveAndEndsTheLine) {
    const auto& c = GetParam();
    const auto routine_run = run_routine(pairsum::read_entry_count, c.script);
    EXPECT_EQ(routine_run.run.return_code, 0);
    EXPECT_EQ(routine_run.result, c.count);
    // A refused key leaves no trace here: the echo holds just the accepted digit, then the line
    // ends.
    EXPECT_EQ(routine_run.run.output, count_prompt + c.echo + "\r\n");
    EXPECT_EQ(routine_run.run.keys_left, 0U);
}

// Codes lose bit 7 first: 177 - 128 = 49 is '1', while 182 - 128 = 54 is '6' and is refused. Scan
// code 0x32 is the code of '2', 0x48 that of 'H'. The escape literal is split before the 3, since
// \x1b3 would be read as one hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntryCount,
    ::testing::Values(CountCase{"one", keys("1"), 1, "1"}, CountCase{"five", keys("5"), 5, "5"},
                      CountCase{"refused_zero_six_letters_enter",
                                keys("06aA\r\b\x1b"
                                     "3"),
                                3, "3"},
                      // Bit 7 is cleared before the test and the echo.
                      CountCase{"code_177_as_one", Keys{{177, false}}, 1, "1"},
                      CountCase{"code_182_refused_as_six", Keys{{182, false}} + keys("4"), 4, "4"},
                      // An extended key's 0 is refused; its scan code is tested as a key.
                      CountCase{"extended_key_scan_code_in_range", Keys{{0, false}, {0x32, false}},
                                2, "2"},
                      CountCase{"extended_key_scan_code_refused",
                                Keys{{0, false}, {0x48, false}} + keys("2"), 2, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    Keys script;
    int entry;
    std::string echo;
};

class Entry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entry, TakesTwoDigitsAndOnlyAConfirms) {
    const auto& c = GetParam();
    const auto routine_run = run_routine(pairsum::read_entry, c.script);
    EXPECT_EQ(routine_run.run.return_code, 0);
    EXPECT_EQ(routine_run.result, c.entry);
    EXPECT_EQ(routine_run.run.output, entry_prompt + c.echo + "\r\n");
    EXPECT_EQ(routine_run.run.keys_left, 0U);
}

// Until two digits are in, other keys are dropped, the a included; after them further digits are
// dropped too, so 12 followed by 5 stays 12. The tens digit comes first: 07 gives 7, 70 gives 70.
// With bit 7 cleared 0xB4 is '4', 0xB2 is '2' and 193 is 'A', which does not confirm.
INSTANTIATE_TEST_SUITE_P(
    Keys, Entry,
    ::testing::Values(
        EntryCase{"zero_seven", keys("07a"), 7, "07"},
        EntryCase{"seven_zero", keys("70a"), 70, "70"},
        EntryCase{"refused_before_digits", keys("a\r-x") + keys("99a"), 99, "99"},
        EntryCase{"only_a_confirms", keys("12") + keys("A\r5 b") + keys("a"), 12, "12"},
        EntryCase{"code_225_confirms", keys("34") + Keys{{225, false}}, 34, "34"},
        EntryCase{"code_193_refused_as_A", keys("34") + Keys{{193, false}} + keys("a"), 34, "34"},
        EntryCase{"bit_7_digits", Keys{{0xB4, false}, {0xB2, false}} + keys("a"), 42, "42"},
        EntryCase{"extended_key_before_digits", Keys{{0, false}, {0x4B, false}} + keys("56a"), 56,
                  "56"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole run for a count and its entries, each confirmed by a.
std::string expected_run(const std::vector<std::string>& entries, const std::string& sum) {
    // The list size is also the count typed, so a case needs one to five entries.
    std::string output = count_prompt + std::to_string(entries.size()) + "\r\n";
    for (const std::string& entry : entries) {
        output += entry_prompt + entry + "\r\n";
    }
    return output + result_label + sum + "\r\n" + closing + "x";
}

struct SumCase {
    const char* name;
    std::vector<std::string> entries;
    std::string sum;
};

class Sums : public ::testing::TestWithParam<SumCase> {};

TEST_P(Sums, EachEntryOnItsOwnLineThenTheSumInThreeDigits) {
    const auto& c = GetParam();
    // For the entries 12 and 34 this builds 212a34a, and the x added below answers the closing
    // wait.
    std::string typed = std::to_string(c.entries.size());
    for (const std::string& entry : c.entries) {
        typed += entry + "a";
    }
    const auto run = run_pairsum(keys(typed + "x"));
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.output, expected_run(c.entries, c.sum));
}

// Five times 99 is 495, the largest sum the program can be given; it exceeds 255, so a sum kept in
// one byte would fail here.
INSTANTIATE_TEST_SUITE_P(
    Entries, Sums,
    ::testing::Values(SumCase{"one_entry_05", {"05"}, "005"}, SumCase{"zeros", {"00", "00"}, "000"},
                      SumCase{"five_99s", {"99", "99", "99", "99", "99"}, "495"},
                      SumCase{"tens_digit_first", {"07", "70"}, "077"},
                      SumCase{"carry_into_hundreds", {"50", "50", "01"}, "101"},
                      SumCase{"example", {"12", "34"}, "046"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClosingCase {
    const char* name;
    std::uint8_t key;
    int return_code;
    std::string echo;
};

class ClosingKey : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingKey, IsEchoedBehindTheClosingText) {
    const auto& c = GetParam();
    // 105a is the shortest full run: count 1, entry 05, confirmed by a; the case's key then meets
    // the closing wait.
    const auto run = run_pairsum(keys("105a") + Keys{{c.key, false}});
    EXPECT_EQ(run.return_code, c.return_code);
    EXPECT_EQ(run.output, count_prompt + "1\r\n" + entry_prompt + "05\r\n" + result_label +
                              "005\r\n" + closing + c.echo);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClosingKey,
    ::testing::Values(ClosingCase{"letter", 'q', 0, "q"}, ClosingCase{"a", 'a', 0, "a"},
                      ClosingCase{"enter", '\r', 0, "\r"},
                      // The closing read tests for a break: Ctrl-C ends it unechoed.
                      ClosingCase{"ctrl_c_breaks", console::testing::ctrl_c, 130, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndedCase {
    const char* name;
    std::string typed;
    std::string output;
};

class InputEnded : public ::testing::TestWithParam<EndedCase> {};

TEST_P(InputEnded, EndsWithCodeOneKeepingWhatWasWritten) {
    const auto& c = GetParam();
    const auto run = run_pairsum(keys(c.typed));
    // Code 1 and the message on the error stream mark exhausted input; the output keeps what was
    // echoed up to that read and gains no line end.
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.error, "pairsum: input ended\n");
}

// In 212A the 2 is the count, 12 the digits, and the A is refused without an echo, so the keys run
// out while an a is awaited.
INSTANTIATE_TEST_SUITE_P(
    MidEntry, InputEnded,
    ::testing::Values(
        EndedCase{"at_the_count", "0", count_prompt},
        EndedCase{"at_the_units_digit", "21", count_prompt + "2\r\n" + entry_prompt + "1"},
        EndedCase{"before_the_confirming_a", "212A", count_prompt + "2\r\n" + entry_prompt + "12"},
        EndedCase{"at_the_second_entry", "212a",
                  count_prompt + "2\r\n" + entry_prompt + "12\r\n" + entry_prompt},
        EndedCase{"at_the_closing_wait", "105a",
                  count_prompt + "1\r\n" + entry_prompt + "05\r\n" + result_label + "005\r\n" +
                      closing}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
