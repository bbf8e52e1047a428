/*
 * Runs the guarded key entry functions on scripted keys and checks what they echo, what they
 * return and which keys they use up. Each test hands testing::run a small program and its script,
 * and reads the output, return code, error text or number of keys left from the result. The
 * programs end with exit_program(0) once the read has returned. A '|' in the output or a captured
 * variable keeps the result apart from the echo.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/console.hpp"
#include "console/testing.hpp"

namespace console {
namespace {

using testing::Key;
using testing::keys;
using testing::Keys;
using testing::keys_ahead;

constexpr std::uint8_t enter = 13;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t escape = 27;

// Runs one guarded read; the result is written after a '|' so that echo
// and result show apart in one string.
std::string read_in_range(const Keys& script, std::uint8_t low, std::uint8_t high, KeyMode mode) {
    const testing::Run run = testing::run(
        [&] {
            const std::uint8_t key = read_key_in_range(low, high, mode);
            write_char('|');
            write_hex_byte(key);
            exit_program(0);
        },
        {.keys = script, .output_redirected = true});
    // An accepted '3' gives "3|33h": the echo, the bar and the code in hex. If the program ends in
    // another way, the error text is added, so the comparison fails with the reason in view or can
    // expect it.
    return run.return_code == 0 ? run.output : run.output + "<ended " + run.error + ">";
}

struct RangeCase {
    const char* name;
    Keys script;
    KeyMode mode;
    std::string expected;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadKeyInRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ReadKeyInRange, EchoesOnlyTheAcceptedKey) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(read_in_range(c.script, '1', '5', c.mode), c.expected);
}

// 0xB3 is '3', 0x33, with bit 7 set. Seven-bit mode clears the bit and accepts it; the other two
// modes compare the full byte, refuse it and go on to the '4'. The last case shows that flushed
// mode drops waiting keys again after a refusal: the 2 that came with the refused 9 is in range
// but never tested.
INSTANTIATE_TEST_SUITE_P(
    OneToFive, ReadKeyInRange,
    ::testing::Values(
        RangeCase{"refused_keys_leave_no_trace",
                  Keys{{'0'}, {'6'}, {'a'}, {enter}, {backspace}, {escape}, {'3'}}, KeyMode::plain,
                  "3|33h"},
        RangeCase{"bounds_are_inclusive_low", keys("1"), KeyMode::plain, "1|31h"},
        RangeCase{"bounds_are_inclusive_high", keys("5"), KeyMode::plain, "5|35h"},
        RangeCase{"seven_bit_takes_b3_as_3", Keys{{0xB3}}, KeyMode::seven_bit, "3|33h"},
        RangeCase{"plain_refuses_b3", Keys{{0xB3}, {'4'}}, KeyMode::plain, "4|34h"},
        RangeCase{"flushed_refuses_b3", Keys{{0xB3}, {'4'}}, KeyMode::flushed, "4|34h"},
        // An extended key: its 0 is refused, its scan code tested as a key.
        RangeCase{"scan_code_in_range_is_taken", Keys{{0}, {'2'}}, KeyMode::plain, "2|32h"},
        RangeCase{"scan_code_with_bit_7_cleared", Keys{{0}, {0xB2}}, KeyMode::seven_bit, "2|32h"},
        // Typed ahead before the attempt: flushed mode never counts it.
        RangeCase{"flushed_drops_keys_typed_ahead", keys_ahead("2") + keys("4"), KeyMode::flushed,
                  "4|34h"},
        RangeCase{"plain_takes_keys_typed_ahead", keys_ahead("2") + keys("4"), KeyMode::plain,
                  "2|32h"},
        RangeCase{"flushed_drops_a_key_typed_with_a_refused_one",
                  keys("9") + keys_ahead("2") + keys("3"), KeyMode::flushed, "3|33h"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadKeyInRange, WaitsOnWithTheScriptUsedUp) {
    // With its one key refused and no more to come, the read does not return at all: the '|' after
    // it is missing from the output.
    const std::string out = read_in_range(keys("0"), '1', '5', KeyMode::plain);
    EXPECT_EQ(out, "<ended program: input ended\n>");
}

TEST(WaitForKey, SevenBitRefusesUpperCaseAndTakesE1WithoutEcho) {
    const testing::Run run = testing::run(
        [] {
            wait_for_key('a', KeyMode::seven_bit);
            write_char('|');
            exit_program(0);
        },
        {.keys = Keys{{'A'}, {'b'}, {0xE1}}, .output_redirected = true});
    // Clearing bit 7 turns 0xE1 into 0x61, 'a', which ends the wait. 'A' is 0x41 and stays
    // refused, as case is not folded. Nothing stands before the bar, so neither refused nor
    // accepted keys are echoed.
    EXPECT_EQ(run.output, "|");
    EXPECT_EQ(run.keys_left, 0U);
}

struct TwoDigitCase {
    Keys script;
    std::string echo;
    int value;
};

void PrintTo(const TwoDigitCase& c, std::ostream* out) {
    *out << c.echo;
}

class ReadTwoDigitValue : public ::testing::TestWithParam<TwoDigitCase> {};

TEST_P(ReadTwoDigitValue, FortyToNinetyNineFlushed) {
    // No case expects -1, so it shows up as a failure if the program ends before the read returns.
    int value = -1;
    const testing::Run run = testing::run(
        [&] {
            // The bounds apply to the tens digit alone; the units may lie below '4', as in 40 and
            // 71.
            value = read_two_digit_value('4', '9', KeyMode::flushed);
            exit_program(0);
        },
        {.keys = GetParam().script, .output_redirected = true});
    EXPECT_EQ(run.output, GetParam().echo);
    EXPECT_EQ(value, GetParam().value);
}

// In "3a\r4x3" the 3, the a and Enter are refused as tens and 4 is taken; then x is refused and 3
// taken as units, which makes 4 * 10 + 3 = 43. The echo holds the two accepted digits alone.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadTwoDigitValue,
    ::testing::Values(TwoDigitCase{keys("40"), "40", 40}, TwoDigitCase{keys("99"), "99", 99},
                      TwoDigitCase{keys("75"), "75", 75},
                      // 3 is refused as tens, taken as units.
                      TwoDigitCase{keys("3a\r4x3"), "43", 43},
                      // Units typed ahead with the tens are lost.
                      TwoDigitCase{keys("7") + keys_ahead("5") + keys("1"), "71", 71}));

} // namespace
} // namespace console
