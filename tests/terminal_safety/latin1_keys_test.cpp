// A terminal in a Latin-1 locale sends each character above 7Fh as one
// byte: the keys are that character set's, as CP437 codes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

// The folder of the locale the build made, where it could.
#ifdef LATIN1_LOCPATH
constexpr const char* latin1_locales = LATIN1_LOCPATH;
#else
constexpr const char* latin1_locales = nullptr;
#endif

class Latin1Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (latin1_locales == nullptr) {
            GTEST_SKIP() << "no glibc localedef here to make the Latin-1 locale with";
        }
    }

    static e2e::SessionOptions in_latin1(std::vector<std::string> argv) {
        e2e::SessionOptions options;
        options.argv = std::move(argv);
        options.locale = "de_DE.ISO-8859-1";
        options.env = {std::string("LOCPATH=") + latin1_locales};
        return options;
    }
};

// Each key's code on a line of its own.
TEST_F(Latin1Keys, ArriveAsTheirCp437Codes) {
    e2e::TerminalSession session(in_latin1({DRIVER_PATH, "keys"}));
    ASSERT_TRUE(session.wait_for_row(0, "ready", startup)) << session.screen_text();
    // é, à, §, ¶, ü; À has no CP437 code and gives none; ESC with é is Alt
    // with a character, which gives none either.
    session.type("\xE9\xE0\xA7\xB6\xFC\xC0\x1B\xE9z.");
    expect_exit_code(session, 0);
    const char* const expected[] = {"82h", "85h", "15h", "14h", "81h", "7Ah"};
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(session.row_text(row + 1), expected[row]) << session.screen_text();
    }
}

// fibonacci's closing wait ends at é as at any other key.
TEST_F(Latin1Keys, EndFibonaccisClosingWait) {
    e2e::TerminalSession session(in_latin1({fibonacci_path}));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(2, closing_text)) << session.screen_text();
    session.type("\xE9");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
}

} // namespace
} // namespace terminal_safety
