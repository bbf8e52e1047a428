/*
 * Runs fibonacci::run inside the test process with scripted keys and checks the bytes, screen and
 * return code it leaves. The parameterized suites cover the accepted digits, the ways the closing
 * key read can end, and input that runs out. The two reads differ: the prompt drops Ctrl-C like
 * any refused key, while the closing read ends the program on it.
 */
#include "fibonacci.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/testing.hpp"
#include "example_runs.hpp"

namespace {

using console::testing::Key;
using console::testing::Keys;
using console::testing::keys;
using ProgramRun = console::testing::Run;
using console::testing::Script;

// The trailing blank belongs here because it is compared with raw bytes, not with trimmed screen
// rows.
constexpr std::string_view prompt = "Inserisci un numero compreso tra 3 e 9: ";

ProgramRun run_fibonacci(Keys script_keys) {
    Script script;
    script.keys = std::move(script_keys);
    script.program_name = "fibonacci";
    return console::testing::run(fibonacci::run, script);
}

// Builds keys from numeric codes. The false flag marks an ordinary key; the closing cases set it
// to true for a key that is already waiting.
Keys codes(std::initializer_list<std::uint8_t> list) {
    Keys result;
    for (const std::uint8_t code : list) {
        result.push_back(Key{code, false});
    }
    return result;
}

const examples::ExampleRun& example = examples::example_run("fibonacci");

TEST(FibonacciExample, WritesTheExampleBytesAndEndsWithZero) {
    const ProgramRun run = run_fibonacci(keys(example.keys));
    EXPECT_EQ(run.output, example.output);
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.error, "");
    // Both the digit and the final key must have been read by the end.
    EXPECT_EQ(run.keys_left, 0U);
}

TEST(FibonacciExample, LeavesTheExampleScreen) {
    const ProgramRun run = run_fibonacci(keys(example.keys));
    for (std::uint8_t row = 0; row < console::testing::Screen::rows; ++row) {
        // The loop covers the whole screen, so rows beyond the example must be empty.
        EXPECT_EQ(run.row_text(row), row < example.screen.size() ? example.screen[row] : "")
            << "row " << int{row};
    }
    EXPECT_EQ(run.screen.cursor_row, 2);
    EXPECT_EQ(run.screen.cursor_column, 17);
}

// The key and its echo are separate because a code with bit 7 set is echoed as the plain digit:
// 179 comes back as 3. The digits are text because terms below 10 keep a leading zero.
struct TermCase {
    std::uint8_t key;
    char echoed;
    const char* digits;
};

// Names the case in test listings by its key code.
void PrintTo(const TermCase& c, std::ostream* out) {
    *out << "key " << int{c.key};
}

class FibonacciTerms : public ::testing::TestWithParam<TermCase> {};

// Test names may hold only letters, digits and underscores, so the name uses the echoed digit. The
// prefix tells apart keys that share it: '3' gives n_3 and 179 gives bit_seven_3.
std::string term_case_name(const ::testing::TestParamInfo<TermCase>& info) {
    return std::string(info.param.key > 127 ? "bit_seven_" : "n_") + info.param.echoed;
}

TEST_P(FibonacciTerms, WritesTheTermInTwoDigitsBetweenItsLineEnds) {
    const TermCase& c = GetParam();
    const ProgramRun run = run_fibonacci(codes({c.key}) + keys("x"));
    EXPECT_EQ(run.output,
              std::string(prompt) + c.echoed + "\r\nR = " + c.digits + "\n\rpress any key...x");
    EXPECT_EQ(run.return_code, 0);
}

// These are all the digits the prompt accepts. Counting the first two terms as 1 and 1, the third
// is 2 and the ninth 34, so two digits are enough.
INSTANTIATE_TEST_SUITE_P(EveryN, FibonacciTerms,
                         ::testing::Values(TermCase{'3', '3', "02"}, TermCase{'4', '4', "03"},
                                           TermCase{'5', '5', "05"}, TermCase{'6', '6', "08"},
                                           TermCase{'7', '7', "13"}, TermCase{'8', '8', "21"},
                                           TermCase{'9', '9', "34"}),
                         term_case_name);

// A code with bit 7 set counts as the digit below it, and that digit is echoed.
INSTANTIATE_TEST_SUITE_P(BitSevenKeys, FibonacciTerms,
                         ::testing::Values(TermCase{128 + '3', '3', "02"},
                                           TermCase{128 + '6', '6', "08"},
                                           TermCase{128 + '9', '9', "34"}),
                         term_case_name);

TEST(FibonacciEntry, RefusedKeysLeaveNoTraceAndTheWaitGoesOn) {
    // Clearing bit 7 does not make a code acceptable by itself: 128 + '2' becomes 2, which is
    // below the range, and 128 + ':' becomes the character just after 9.
    const Keys refused =
        codes({'0', '1', '2', ':', 'a', 'A', 13, 27, 8, 128 + '2', 128 + ':', 255, 0, 0x3B});
    const ProgramRun run = run_fibonacci(refused + keys("7x"));
    EXPECT_EQ(run.output, std::string(prompt) + "7\r\nR = 13\n\rpress any key...x");
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.bells, 0U);
}

// Had either Ctrl-C ended the program, the return code would be 130 and the 9 would never be
// echoed.
TEST(FibonacciEntry, CtrlCAtThePromptIsDroppedLikeAnyRefusedKey) {
    const ProgramRun run =
        run_fibonacci(codes({console::testing::ctrl_c, console::testing::ctrl_c}) + keys("9x"));
    EXPECT_EQ(run.output, std::string(prompt) + "9\r\nR = 34\n\rpress any key...x");
    EXPECT_EQ(run.return_code, 0);
}

TEST(FibonacciEntry, CodeAfterAnExtendedKeysZeroIsTestedLikeAnyOther) {
    // Alt+F10's scan code 71h is q; 0B5h, bit 7 cleared, is the digit 5.
    const ProgramRun run = run_fibonacci(codes({0, 0x71, 0, 0xB5}) + keys("x"));
    EXPECT_EQ(run.output, std::string(prompt) + "5\r\nR = 05\n\rpress any key...x");
}

// The closing key read tests for a break before and after it takes the key.
struct ClosingCase {
    const char* name;
    Keys closing_keys; // after the digit 3
    bool terminated;   // SIGTERM arrives as "press any key..." is written
    // The codes follow the shell convention of 128 plus the signal number: 130 for an interrupt
    // (2) and 143 for termination (15).
    int return_code;
    // Empty when the key must not appear after the closing text.
    const char* echoed;
};

void PrintTo(const ClosingCase& c, std::ostream* out) {
    *out << c.name;
}

class FibonacciClosing : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(FibonacciClosing, EchoesTheKeyOrEndsAsTheBreakOrSignalSays) {
    const ClosingCase& c = GetParam();
    const std::string before_key = std::string(prompt) + "3\r\nR = 02\n\rpress any key...";
    // The script is filled in here because run_fibonacci has no way to set the moment of
    // termination.
    Script script;
    script.keys = keys("3") + c.closing_keys;
    script.program_name = "fibonacci";
    if (c.terminated) {
        // The limit counts bytes written, so it must match the expected text exactly. The prompt
        // is 40 bytes and the rest 27, so the signal comes with byte 67, the last dot.
        script.terminate_after_writes = before_key.size();
    }
    const ProgramRun run = console::testing::run(fibonacci::run, script);
    EXPECT_EQ(run.output, before_key + c.echoed);
    EXPECT_EQ(run.return_code, c.return_code);
}

// A plain key is echoed and gives 0. In the other three cases the key is held back, even when an x
// was there to be read.
INSTANTIATE_TEST_SUITE_P(
    Closing, FibonacciClosing,
    ::testing::Values(
        ClosingCase{"any_final_key_is_echoed_and_ends_with_zero", codes({'9'}), false, 0, "9"},
        ClosingCase{"ctrl_c_ends_it_unechoed", codes({console::testing::ctrl_c}), false, 130, ""},
        // Read together with x: the break waits behind the key just taken.
        ClosingCase{"ctrl_c_behind_the_key_ends_it_unechoed",
                    codes({'x'}) + Keys{Key{console::testing::ctrl_c, true}}, false, 130, ""},
        // A key typed before the signal came does not outrun it.
        ClosingCase{"termination_wins_over_a_key_typed_ahead", Keys{Key{'x', true}}, true, 143,
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    const char* keys;
    // A std::string, unlike the other fields, because the expected text is joined from the prompt
    // when the cases are built.
    std::string output;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class FibonacciInputEnded : public ::testing::TestWithParam<EndCase> {};

// The bytes written before the input ran out must remain, and the reason goes to the error text
// alone.
TEST_P(FibonacciInputEnded, EndsWithOneKeepingEveryByteWritten) {
    const EndCase& c = GetParam();
    const ProgramRun run = run_fibonacci(keys(c.keys));
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.return_code, 1);
    EXPECT_EQ(run.error, "fibonacci: input ended\n");
}

// In "12a" the 1 and 2 are too small and the a is no digit, so the output is the bare prompt, the
// same as with no keys. The 8 gets its result, and the input then ends at the closing key.
INSTANTIATE_TEST_SUITE_P(
    MidEntry, FibonacciInputEnded,
    ::testing::Values(EndCase{"at_prompt", "", std::string(prompt)},
                      EndCase{"after_refused_keys", "12a", std::string(prompt)},
                      EndCase{"at_final_key", "8",
                              std::string(prompt) + "8\r\nR = 21\n\rpress any key..."}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

} // namespace
