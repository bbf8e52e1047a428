// A module for the browser tests, started beside the site's programs: cells
// in attributes other than the normal, the cursor hidden while the program
// polls for a key without reading, then shown again with the key's code.
#include <array>
#include <cstdint>

#include "console/console.hpp"
#include "console/host.hpp"

namespace {

using namespace console;

// Row 0: each cell in the attribute of its place, its character the place's digit.
constexpr std::array<std::uint8_t, 8> cell_attributes{0x07, 0x1E, 0x4F, 0x70,
                                                      0x8A, 0x00, 0x0C, 0x07};

void run() {
    for (std::uint8_t column = 0; column < cell_attributes.size(); ++column) {
        set_cursor(0, column);
        put_cell_with_attribute(static_cast<std::uint8_t>('0' + column), cell_attributes[column]);
    }
    set_cursor(1, 0);
    hide_cursor();
    write_text("polling$");
    // The page paints and takes its events while the program polls.
    while (!key_waiting()) {
    }
    show_cursor();
    write_char(' ');
    write_hex_byte(read_key());
    read_key();
    exit_program(0);
}

} // namespace

int main() {
    console::run_on_host("cell_services", run);
}
