// Line mode from the column the terminal's cursor stands in at the start:
// the policy over an I/O whose terminal is in line mode, its bytes recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "core/page.hpp"
#include "still_machine.hpp"

namespace console::platform {
namespace {

struct Ended {};

// A terminal in line mode: every byte for it recorded, no key ever typed.
struct LineModeIo : StillMachine {
    LineTerminal terminal;
    std::uint16_t start_column = 0;
    int times_asked = 0;
    std::string sent;

    [[nodiscard]] std::optional<LineTerminal> line_terminal() const { return terminal; }
    std::uint16_t line_start_column() {
        ++times_asked;
        return start_column;
    }
    [[nodiscard]] static bool output_full() { return false; }
    [[nodiscard]] static bool output_empty() { return true; }
    void append_output(std::uint8_t c) { sent.push_back(static_cast<char>(c)); }
    [[nodiscard]] static int flush_output() { return 0; }
    [[nodiscard]] static int flush_output_within(int /*ms*/) { return 0; }

    [[noreturn]] static void exit(std::uint8_t /*code*/, const std::string& /*message*/) {
        throw Ended{};
    }
};

std::string_view text_to_write;

void write_the_text() {
    for (const char c : text_to_write) {
        write_char(static_cast<std::uint8_t>(c));
    }
    exit_program(0);
}

struct Case {
    std::string name;
    std::uint16_t start_column;
    bool newline_returns;
    std::string written;
    std::string sent; // with the end's line break
    std::uint8_t column_at_end;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class LineModeFromTheTerminalsColumn : public testing::TestWithParam<Case> {};

TEST_P(LineModeFromTheTerminalsColumn, CountsTabStopsTheWrapAndTheEndFromIt) {
    const Case& c = GetParam();
    LineModeIo io;
    io.terminal = {.utf8 = false, .newline_returns = c.newline_returns};
    io.start_column = c.start_column;
    MachinePolicy<LineModeIo> machine("program", io);
    install(&machine);
    text_to_write = c.written;
    try {
        machine.start();
        write_the_text();
    } catch (const Ended&) {
    }
    install(nullptr);
    EXPECT_EQ(io.sent, c.sent);
    EXPECT_EQ(machine.shown_page().cursor_column(), c.column_at_end);
    // Once, at the first character: a program that writes none never waits for it.
    EXPECT_EQ(io.times_asked, c.written.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineModeFromTheTerminalsColumn,
    testing::Values(Case{"tab_from_column_3", 3, false, "\tT", "     T\r\n", 9},
                    Case{"tab_to_the_page_edge_wraps", 75, false, "\tx", "     \r\nx\r\n", 1},
                    Case{"column_79_wraps", 78, false, "ab", "ab\r\n", 0},
                    Case{"column_past_the_page_is_its_last", 120, false, "a", "a\r\n", 0},
                    // Down only, back to the column the line began at.
                    Case{"line_feed_keeps_the_column", 12, true, "\n", "\n\033[12C\r\n", 12},
                    Case{"line_feed_keeps_a_two_digit_column", 10, true, "\n", "\n\033[10C\r\n",
                         10},
                    Case{"backspace_over_the_text_left", 3, false, "\b", "\b\r\n", 2},
                    // The line holds the text left on it: the shell's prompt goes below.
                    Case{"carriage_return_over_the_text_left", 5, false, "\r", "\r\r\n", 0},
                    // Never asked: the end as it was.
                    Case{"nothing_written", 5, false, "", "", 0},
                    Case{"line_break_leaves_the_text_behind", 5, false, "a\r\n\r", "a\r\n\r", 0},
                    // As before when the line was empty.
                    Case{"carriage_return_from_column_0", 0, false, "\r", "\r", 0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace console::platform
