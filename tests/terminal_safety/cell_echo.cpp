// Puts every code into cells and writes every code through console output,
// then echoes keys until a break: what a terminal receives for cell contents
// that are control codes elsewhere.
#include <cstdint>

#include "cell_echo_layout.hpp"
#include "console/console.hpp"
#include "console/host.hpp"

namespace {

using namespace cell_echo_layout;

void run() {
    for (int code = 0; code < code_count; ++code) {
        console::set_cursor(static_cast<std::uint8_t>(cell_row(code)),
                            static_cast<std::uint8_t>(cell_column(code)));
        console::put_cell(static_cast<std::uint8_t>(code));
    }
    console::set_cursor(written_first_row, 0);
    for (int code = 0; code < code_count; ++code) {
        if (!moves_the_cursor(code)) {
            console::write_char(static_cast<std::uint8_t>(code));
        }
    }
    console::set_cursor(echo_row, 0);
    console::write_text("echo: $");
    for (;;) {
        console::read_key_echo();
    }
}

} // namespace

int main() {
    console::run_on_host("cell_echo", run);
}
