#include "trail.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "console/console.hpp"

namespace trail {

namespace {

struct ObstaclePosition {
    std::uint8_t column;
    std::uint8_t row;
};

constexpr std::array<ObstaclePosition, 10> obstacle_positions{{
    {0, 0},
    {79, 24},
    {79, 0},
    {0, 24},
    {25, 1},
    {13, 2},
    {66, 19},
    {74, 9},
    {15, 21},
    {5, 10},
}};

// Obstacles and trail are the same character: any mark on the page blocks.
constexpr std::uint8_t mark = '*';
constexpr std::uint8_t last_column = 79;
constexpr std::uint8_t last_row = 24;
constexpr std::uint8_t count_width = 4;

constexpr std::uint8_t key_left = 'a';
constexpr std::uint8_t key_right = 'd';
constexpr std::uint8_t key_up = 'w';
constexpr std::uint8_t key_down = 's';
constexpr std::uint8_t key_end = 'z';

constexpr std::string_view game_over_text = "\r\nGameOver!$";
constexpr std::string_view left_text = "\r\nSpostamenti a sn.    : $";
constexpr std::string_view right_text = "\r\nSpostamenti a dx.    : $";
constexpr std::string_view up_text = "\r\nSpostamenti in alto  : $";
constexpr std::string_view down_text = "\r\nSpostamenti in basso : $";
constexpr std::string_view total_text = "\r\nSpostamenti totali   : $";
constexpr std::string_view closing_text = "\r\npress any key...$";

} // namespace

std::uint8_t read_command_key() {
    for (;;) {
        const std::uint8_t key = console::read_key();
        if (key == key_left || key == key_right || key == key_down || key == key_up ||
            key == key_end) {
            return key;
        }
    }
}

void run() {
    std::uint8_t head_column = 40;
    std::uint8_t head_row = 12;
    std::uint16_t moves_up = 0;
    std::uint16_t moves_left = 0;
    std::uint16_t moves_down = 0;
    std::uint16_t moves_right = 0;

    console::hide_cursor();
    for (const auto& [column, row] : obstacle_positions) {
        console::set_cursor(row, column);
        console::put_cell(mark);
    }
    // The start cell is neither marked nor tested.
    console::set_cursor(head_row, head_column);

    for (;;) {
        const std::uint8_t key = read_command_key();
        if (key == key_end) {
            break;
        }
        // The move that ends the game counts too, so count before testing.
        if (key == key_left) {
            ++moves_left;
            --head_column; // 0 wraps to 255, off the page
        } else if (key == key_right) {
            ++moves_right;
            ++head_column;
        } else if (key == key_up) {
            ++moves_up;
            --head_row; // 0 wraps to 255, off the page
        } else {
            ++moves_down;
            ++head_row;
        }
        // Placed before the tests: a report after leaving the page starts here.
        console::set_cursor(head_row, head_column);
        if (head_column > last_column || head_row > last_row || console::read_cell() == mark) {
            break;
        }
        // Through standard output, so the cursor moves on past the mark.
        console::write_char(mark);
    }

    const auto total = static_cast<std::uint16_t>(moves_left + moves_right + moves_up + moves_down);
    const std::array<std::pair<std::string_view, std::uint16_t>, 5> counts{{
        {left_text, moves_left},
        {right_text, moves_right},
        {up_text, moves_up},
        {down_text, moves_down},
        {total_text, total},
    }};
    console::write_text(game_over_text);
    for (const auto& [text, count] : counts) {
        console::write_text(text);
        console::write_decimal_fixed(count, count_width);
    }
    console::write_text(closing_text);
    console::read_key_echo();
    console::exit_program(0);
}

} // namespace trail
