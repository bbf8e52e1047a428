/*
 * Runs complement::run inside the test process on a scripted list of keys and checks the record
 * that comes back: bytes written, screen, return code, error text, bells and keys left over. The
 * example tests use the stored run, the parameterized ones cover edge values and the places where
 * input can end, and the rest feed keys that must be refused. Each run gets a fresh script, so the
 * tests share nothing but the constant example.
 */
#include "complement.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/testing.hpp"
#include "example_runs.hpp"

namespace {

using console::testing::Key;
using console::testing::Keys;
using console::testing::keys;
using ProgramRun = console::testing::Run;
using console::testing::Script;

// The program name is set because it begins the error text that the input-ended tests expect.
ProgramRun run_complement(Keys script_keys) {
    Script script;
    script.keys = std::move(script_keys);
    script.program_name = "complement";
    return console::testing::run(complement::run, script);
}

// Builds keys from numeric codes, for those that are awkward to write as text, such as 0 or codes
// above 127.
Keys codes(std::initializer_list<std::uint8_t> list) {
    Keys result;
    for (const std::uint8_t code : list) {
        result.push_back(Key{code, false});
    }
    return result;
}

Keys codes_from_128_to_255() {
    Keys result;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
    for (int code = 128; code <= 255; ++code) {
        result.push_back(Key{static_cast<std::uint8_t>(code), false});
    }
    return result;
}

const examples::ExampleRun& example = examples::example_run("complement");
const std::vector<std::string>& example_screen = example.screen;

TEST(ComplementExample, WritesTheExampleBytesAndEndsWithZero) {
    const ProgramRun run = run_complement(keys(example.keys));
    EXPECT_EQ(run.output, example.output);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.error, "");
    // Nothing may be left unread: the count, the four digits and the final key use up the script.
    EXPECT_EQ(run.keys_left, 0U);
}

TEST(ComplementExample, LeavesTheExampleScreen) {
    const ProgramRun run = run_complement(keys(example.keys));
    const auto& screen = example_screen;
    for (std::uint8_t row = 0; row < std::size(screen); ++row) {
        // The row is widened to int so that a failure prints a number, not a character.
        EXPECT_EQ(run.row_text(row), screen[row]) << "row " << int{row};
    }
    for (auto row = static_cast<std::uint8_t>(std::size(screen));
         row < console::testing::Screen::rows; ++row) {
        EXPECT_EQ(run.row_text(row), "") << "row " << int{row};
    }
    EXPECT_EQ(run.screen.cursor_row, 7);
    // Sixteen characters of text and the echoed x put the cursor in column 17.
    EXPECT_EQ(run.screen.cursor_column, 17);
}

// Each row holds a value in binary, its bits inverted, and that inverse plus one, in eight bits.
// For 07 that is 00000111, 11111000 and 11111001; doubled_row does the same for 14. The digits
// must be exactly two characters, as the program reads two for a value.
struct RowCase {
    const char* name;
    const char* digits;
    const char* row;
    const char* doubled_row;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

class ComplementRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ComplementRows, WritesTheValueRowThenTheDoubledRow) {
    const RowCase& c = GetParam();
    // The count is fixed at 1, so one value gives one row and one doubled row. Starting from a
    // std::string makes the plus signs join text instead of adding pointers.
    const ProgramRun run = run_complement(keys(std::string("1") + c.digits + "x"));
    EXPECT_EQ(run.output, std::string("Inserire numero [1-5]: 1\r\nInserire il valore n.1: ") +
                              c.digits + "\n\r" + c.row + "\n\r" + c.doubled_row +
                              "\r\npress any key...x");
    EXPECT_EQ(run.return_code, 0);
}

// Zero inverts to 11111111, and adding one wraps back to 00000000. The value 64 doubles to 128,
// whose inverse plus one is 10000000 again. The largest entry, 99, doubles to 198 and still fits
// in eight bits. The value 70 would come out as 7 if the digits were swapped.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, ComplementRows,
    ::testing::Values(
        RowCase{"zero", "00", "00000000 11111111 00000000", "00000000 11111111 00000000"},
        RowCase{"seven", "07", "00000111 11111000 11111001", "00001110 11110001 11110010"},
        RowCase{"doubles_to_128", "64", "01000000 10111111 11000000", "10000000 01111111 10000000"},
        RowCase{"largest", "99", "01100011 10011100 10011101", "11000110 00111001 00111010"},
        RowCase{"tens_digit_first", "70", "01000110 10111001 10111010",
                "10001100 01110011 01110100"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// With the largest count the page takes 17 rows: the count, five entries, five value rows, five
// doubled rows and the closing text. The doubled rows follow as a block, not each under its own
// value.
TEST(ComplementCount, FiveValuesGetFivePromptsAndTenRowsInEntryOrder) {
    const ProgramRun run = run_complement(keys("5") + keys("0110204099") + keys("x"));
    const char* const screen[] = {
        "Inserire numero [1-5]: 5",   "Inserire il valore n.1: 01", "Inserire il valore n.2: 10",
        "Inserire il valore n.3: 20", "Inserire il valore n.4: 40", "Inserire il valore n.5: 99",
        "00000001 11111110 11111111", "00001010 11110101 11110110", "00010100 11101011 11101100",
        "00101000 11010111 11011000", "01100011 10011100 10011101", "00000010 11111101 11111110",
        "00010100 11101011 11101100", "00101000 11010111 11011000", "01010000 10101111 10110000",
        "11000110 00111001 00111010", "press any key...x",
    };
    for (std::uint8_t row = 0; row < std::size(screen); ++row) {
        EXPECT_EQ(run.row_text(row), screen[row]) << "row " << int{row};
    }
    EXPECT_EQ(run.return_code, 0);
}

TEST(ComplementCount, RefusedKeysAtTheCountPromptLeaveNoTrace) {
    // 0 and 6 lie just outside the accepted range, and 128 + '1' would pass as 1 if bit 7 were
    // dropped. The closing 0 and 3Bh are the two codes of an extended key, refused one by one.
    const Keys refused = codes({'0', '6', '9', 'a', 13, 27, 8, 128 + '1', 0, 0x3B});
    const ProgramRun run = run_complement(refused + keys("1") + keys("42x"));
    EXPECT_EQ(run.output, "Inserire numero [1-5]: 1"
                          "\r\nInserire il valore n.1: 42"
                          "\n\r00101010 11010101 11010110"
                          "\n\r01010100 10101011 10101100"
                          "\r\npress any key...x");
    // A refused key must be silent as well as unechoed.
    EXPECT_EQ(run.bells, 0U);
}

TEST(ComplementCount, KeyAfterAnExtendedKeysZeroIsTestedLikeAnyOther) {
    // The scan code 33h of an extended key counts as the key 3.
    const ProgramRun run = run_complement(codes({0, '3'}) + keys("000000x"));
    EXPECT_EQ(run.row_text(0), "Inserire numero [1-5]: 3");
    EXPECT_EQ(run.row_text(3), "Inserire il valore n.3: 00");
}

TEST(ComplementEntry, EveryReadRefusesCodesFrom128To255AndNonDigits) {
    // The characters / and : are the direct neighbours of the digits 0 and 9 and catch a range
    // check that is off by one.
    const Keys noise = codes_from_128_to_255() + codes({0, 8, 13, 27, '/', ':', 'a', ' '});
    const ProgramRun clean = run_complement(keys(example.keys));
    // Noise goes before each of the five digits, so the count, tens and units reads are all
    // tested. None goes before the x, because the closing read is not limited to digits.
    const ProgramRun noisy =
        run_complement(noise + keys("2") + noise + keys("0") + noise + keys("5") + noise +
                       keys("9") + noise + keys("9") + keys("x"));
    EXPECT_EQ(noisy.output, clean.output);
    EXPECT_EQ(noisy.return_code, 0);
}

struct EndCase {
    const char* name;
    const char* keys;
    const char* output;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class ComplementInputEnded : public ::testing::TestWithParam<EndCase> {};

// Running out of keys must end the program with code 1, with the message kept apart from the
// output.
TEST_P(ComplementInputEnded, EndsWithOneKeepingEveryByteWritten) {
    const EndCase& c = GetParam();
    const ProgramRun run = run_complement(keys(c.keys));
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.error, "complement: input ended\n");
}

// The cases stop the input at each kind of read. The refused 7 leaves the same bytes as no key at
// all, and "100" completes the value 00, so both rows are written before the final key is missed.
INSTANTIATE_TEST_SUITE_P(
    MidEntry, ComplementInputEnded,
    ::testing::Values(
        EndCase{"at_count", "", "Inserire numero [1-5]: "},
        EndCase{"after_refused_count", "7", "Inserire numero [1-5]: "},
        EndCase{"at_tens_digit", "2", "Inserire numero [1-5]: 2\r\nInserire il valore n.1: "},
        EndCase{"at_units_digit", "20", "Inserire numero [1-5]: 2\r\nInserire il valore n.1: 0"},
        EndCase{"at_second_value", "205",
                "Inserire numero [1-5]: 2\r\nInserire il valore n.1: 05"
                "\r\nInserire il valore n.2: "},
        EndCase{"at_final_key", "100",
                "Inserire numero [1-5]: 1\r\nInserire il valore n.1: 00"
                "\n\r00000000 11111111 00000000\n\r00000000 11111111 00000000"
                "\r\npress any key..."}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

} // namespace
