// The Windows build's programs run under Wine, and this build's own beside
// them: the same keys, the same streams.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.hpp"
#include "support/run_to_end.hpp"

namespace windows_tests {

// What keeps the Windows programs from running here; empty when nothing does.
std::string missing();
bool required();

// The command line that runs a Windows program (its path here, or a name
// Wine knows) and its arguments under Wine.
std::vector<std::string> under_wine(std::string_view windows_path);
std::vector<std::string> under_wine(std::vector<std::string> argv);
// A path here as Windows programs under Wine name it.
std::string windows_path(std::string_view path);
// This build's program of the same name.
std::vector<std::string> native(std::string_view windows_path);

inline constexpr std::chrono::seconds time_limit{30};

// A test of the Windows programs: skipped, with why, when they or Wine are
// missing; failed instead where CONSOLE_WINDOWS_REQUIRED is set (CI).
template <typename Base = testing::Test> class UnderWine : public Base {
  protected:
    void SetUp() override {
        if (const std::string why = missing(); !why.empty()) {
            if (required()) {
                FAIL() << why;
            }
            GTEST_SKIP() << why;
        }
    }
};

// Within the time limit Wine needs; keys need a pipe for input. A run that
// Wine ended before the program began is run once more.
test_support::RunResult run(std::vector<std::string> argv, std::string_view keys,
                            test_support::Stream output = test_support::Stream::pipe(),
                            test_support::Stream input = test_support::Stream::pipe());

} // namespace windows_tests
