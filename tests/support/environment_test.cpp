/*
 * Checks that a changed copy of the environment differs only in the variables named. The fixture
 * sets two variables, one name being the start of the other, before each test, and afterwards
 * clears what the tests set and puts TERM back. The tests then look for whole "NAME=value"
 * entries, or for prefixes where no value at all may be left.
 */
#include "environment.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>

namespace test_support {
namespace {

bool holds(const std::vector<std::string>& environment, const std::string& entry) {
    return std::find(environment.begin(), environment.end(), entry) != environment.end();
}

// Variables of this process's own, set for one test; TERM as it was after it.
class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        // The text is copied, since a later setenv may invalidate the pointer getenv gives.
        if (const char* term = ::getenv("TERM")) {
            term_ = term;
        }
        ::setenv("SUPPORT_NAME", "old", 1);
        ::setenv("SUPPORT_NAME_LONGER", "kept", 1);
    }
    void TearDown() override {
        ::unsetenv("SUPPORT_NAME");
        ::unsetenv("SUPPORT_NAME_LONGER");
        ::unsetenv("LINES");
        ::unsetenv("COLUMNS");
        // An empty optional means TERM was not set before the test, which is different from its
        // being set to "".
        if (term_) {
            ::setenv("TERM", term_->c_str(), 1);
        } else {
            ::unsetenv("TERM");
        }
    }

  private:
    std::optional<std::string> term_;
};

TEST_F(Environment, ChangesReplaceOrRemoveOnlyTheVariableTheyName) {
    const auto replaced = environment_with({"SUPPORT_NAME=new"});
    EXPECT_TRUE(holds(replaced, "SUPPORT_NAME=new"));
    EXPECT_FALSE(holds(replaced, "SUPPORT_NAME=old"));
    // A match on the bare prefix SUPPORT_NAME would have taken this one away as well.
    EXPECT_TRUE(holds(replaced, "SUPPORT_NAME_LONGER=kept"));

    const auto removed = environment_with({"SUPPORT_NAME"});
    // Looks for the name with any value, so an entry left with an unexpected value fails too.
    EXPECT_TRUE(std::none_of(removed.begin(), removed.end(), [](const std::string& entry) {
        return entry.starts_with("SUPPORT_NAME=");
    }));
    EXPECT_TRUE(holds(removed, "SUPPORT_NAME_LONGER=kept"));
}

TEST_F(Environment, LaterChangesWin) {
    // The removal drops "old" and appends nothing; the second change then finds no entry to erase
    // and adds its own.
    const auto environment = environment_with({"SUPPORT_NAME", "SUPPORT_NAME=again"});
    EXPECT_TRUE(holds(environment, "SUPPORT_NAME=again"));
}

TEST_F(Environment, KeepsTheRestOfThisProcesssEnvironment) {
    const char* path = ::getenv("PATH");
    // Ends the test here if PATH is unset, as the string below cannot be built from a null
    // pointer.
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(holds(environment_with({"SUPPORT_NAME"}), std::string("PATH=") + path));
}

TEST_F(Environment, TerminalVariablesLeaveNoneOfTheTestsTerminal) {
    ::setenv("LINES", "99", 1);
    ::setenv("COLUMNS", "99", 1);
    ::setenv("TERM", "dumb", 1);
    // The empty term becomes the bare change "TERM", so the "dumb" set above must be gone, not
    // replaced.
    const auto environment = environment_with(terminal_variables("", "C"));
    for (const std::string& entry : environment) {
        EXPECT_FALSE(entry.starts_with("LINES=") || entry.starts_with("COLUMNS=") ||
                     entry.starts_with("TERM="))
            << entry;
    }
    EXPECT_TRUE(holds(environment, "LANG=C"));
    EXPECT_TRUE(holds(environment, "LC_ALL=C"));
}

} // namespace
} // namespace test_support
