#include "trace_text.hpp"

#include <gtest/gtest.h>

namespace test_support {
namespace {

// Two runs whose clocks differ in every time, in the number of its digits
// too, compare equal; a line that differs after the time does not.
TEST(UntimedTrace, LeavesOutOnlyTheTimes) {
    const std::string heading = "# console operations of fibonacci: ms, operation\n";
    const std::string one = heading + "     0  read_key()  38h\n     9  exit_program(0)\n";
    const std::string other = heading + "    29  read_key()  38h\n 12345  exit_program(0)\n";
    EXPECT_EQ(untimed_trace(one), untimed_trace(other));
    EXPECT_EQ(untimed_trace(one)[1], "  read_key()  38h");
    EXPECT_NE(untimed_trace(one), untimed_trace(heading + "     0  read_key()  39h\n"
                                                          "     9  exit_program(0)\n"));
    EXPECT_EQ(untimed_trace(one)[0], heading.substr(0, heading.size() - 1));
}

TEST(LinesOf, KeepsALastLineWithoutItsEnd) {
    EXPECT_EQ(lines_of("a\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(lines_of("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(lines_of("").empty());
}

} // namespace
} // namespace test_support
