/*
 * Runs each number writer of the console inside a scripted program and compares all it wrote with
 * the expected text. One parameterized test serves every group of cases: a case carries the call
 * as a closure, the helper runs it with output redirected and hands back what came out, and the
 * test compares the two strings. A new writer or value needs only a further case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "console/console.hpp"
#include "console/testing.hpp"

namespace console {
namespace {

std::string written_by(const std::function<void()>& write) {
    // The closure runs in here, not when the table of cases is built, so its characters land in
    // this run's output.
    const testing::Run run = testing::run(
        [&] {
            write();
            exit_program(0);
        },
        {.output_redirected = true});
    // EXPECT, not ASSERT: a fatal assertion returns without a value and wouldn't compile in a
    // function that returns a string. After a wrong code the output is still compared.
    EXPECT_EQ(run.return_code, 0);
    return run.output;
}

struct NumberCase {
    // Holds the writer with its arguments bound, so writers of differing signatures share one
    // table.
    std::function<void()> write;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. A failing case is then shown by its expected text.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.expected;
}

class NumberWriters : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberWriters, WriteExactlyTheseCharacters) {
    // Equality of the whole output: a stray blank or line break fails too.
    EXPECT_EQ(written_by(GetParam().write), GetParam().expected);
}

// The width is a minimum: 12345 at width 32 gets 32 - 5 = 27 zeros, and 0 at width 0 still gives
// one digit.
INSTANTIATE_TEST_SUITE_P(
    DecimalFixed, NumberWriters,
    ::testing::Values(
        NumberCase{[] { write_decimal_fixed(0, 4); }, "0000"},
        NumberCase{[] { write_decimal_fixed(37, 4); }, "0037"},
        NumberCase{[] { write_decimal_fixed(5, 3); }, "005"},
        NumberCase{[] { write_decimal_fixed(495, 3); }, "495"},
        NumberCase{[] { write_decimal_fixed(2, 2); }, "02"},
        NumberCase{[] { write_decimal_fixed(79, 2); }, "79"},
        NumberCase{[] { write_decimal_fixed(1999, 4); }, "1999"},
        // Wider than the width: every digit, never cut.
        NumberCase{[] { write_decimal_fixed(12000, 4); }, "12000"},
        NumberCase{[] { write_decimal_fixed(65535, 4); }, "65535"},
        NumberCase{[] { write_decimal_fixed(100, 2); }, "100"},
        // Any width a byte gives: zeros, then the value's digits.
        NumberCase{[] { write_decimal_fixed(0, 0); }, "0"},
        NumberCase{[] { write_decimal_fixed(7, 6); }, "000007"},
        NumberCase{[] { write_decimal_fixed(12345, 32); }, std::string(27, '0') + "12345"},
        NumberCase{[] { write_decimal_fixed(65535, 255); }, std::string(250, '0') + "65535"}));

INSTANTIATE_TEST_SUITE_P(DecimalTrimmed, NumberWriters,
                         ::testing::Values(NumberCase{[] { write_decimal_trimmed(0); }, "0"},
                                           NumberCase{[] { write_decimal_trimmed(9); }, "9"},
                                           NumberCase{[] { write_decimal_trimmed(10); }, "10"},
                                           NumberCase{[] { write_decimal_trimmed(40); }, "40"},
                                           NumberCase{[] { write_decimal_trimmed(99); }, "99"},
                                           NumberCase{[] { write_decimal_trimmed(255); }, "255"}));

// Two uppercase digits and the suffix: 75 = 4 * 16 + 11 gives 4Bh.
INSTANTIATE_TEST_SUITE_P(Hex, NumberWriters,
                         ::testing::Values(NumberCase{[] { write_hex_byte(0); }, "00h"},
                                           NumberCase{[] { write_hex_byte(10); }, "0Ah"},
                                           NumberCase{[] { write_hex_byte(75); }, "4Bh"},
                                           NumberCase{[] { write_hex_byte(99); }, "63h"},
                                           NumberCase{[] { write_hex_byte(255); }, "FFh"}));

// Three digits hold any byte: 75 = 1 * 64 + 1 * 8 + 3 gives 113o.
INSTANTIATE_TEST_SUITE_P(Octal, NumberWriters,
                         ::testing::Values(NumberCase{[] { write_octal_byte(0); }, "000o"},
                                           NumberCase{[] { write_octal_byte(8); }, "010o"},
                                           NumberCase{[] { write_octal_byte(75); }, "113o"},
                                           NumberCase{[] { write_octal_byte(99); }, "143o"},
                                           NumberCase{[] { write_octal_byte(255); }, "377o"}));

// Highest bit first, with no suffix: 75 = 64 + 8 + 2 + 1 gives 01001011.
INSTANTIATE_TEST_SUITE_P(Binary, NumberWriters,
                         ::testing::Values(NumberCase{[] { write_binary_byte(0); }, "00000000"},
                                           NumberCase{[] { write_binary_byte(75); }, "01001011"},
                                           NumberCase{[] { write_binary_byte(128); }, "10000000"},
                                           NumberCase{[] { write_binary_byte(255); }, "11111111"}));

INSTANTIATE_TEST_SUITE_P(Digit, NumberWriters,
                         ::testing::Values(NumberCase{[] { write_digit(0); }, "0"},
                                           NumberCase{[] { write_digit(9); }, "9"}));

} // namespace
} // namespace console
