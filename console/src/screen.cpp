#include "../core/machine.hpp"
#include "console/console.hpp"

namespace console {

void hide_cursor() {
    platform::machine().page().set_cursor_shape({.start_line = 0, .end_line = 7, .off = true});
}

void set_cursor(std::uint8_t row, std::uint8_t column) {
    platform::machine().page().set_cursor(row, column);
}

std::uint8_t read_cell() {
    return platform::machine().page().read_cell();
}

void put_cell(std::uint8_t c) {
    platform::machine().page().put_cell(c);
}

void exit_program(std::uint8_t code) {
    platform::machine().end_program(code);
}

} // namespace console
