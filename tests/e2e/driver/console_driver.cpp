// Runs one small scenario of console operations on the real host, chosen by
// the first argument, for the end-to-end tests to watch through a terminal.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/console.hpp"
#include "console/host.hpp"

namespace {

using namespace console;

// Every scenario that shows a page waits for one key at its end, so the page
// is presented and can be read while the program still runs.
[[noreturn]] void end_after_key() {
    read_key();
    exit_program(0);
}

// Two rows that scroll away, a tab row, a wrap at column 79, then a line feed
// on row 24 and a wrap at row 24, column 79: each scrolls the page one row.
void teletype() {
    write_text("gone 0\r\ngone 1\r\nA\tB\r\n$");
    set_cursor(3, 31);
    write_tab(); // one blank, to column 32
    write_char('C');
    write_tab(); // from column 33 to 40
    write_char('D');
    set_cursor(4, 78);
    write_text("XYZ$");
    set_cursor(24, 0);
    write_text("bottom$");
    write_cr_lf();
    write_text("last$");
    set_cursor(24, 79);
    write_text("WV$");
    end_after_key();
}

void put_cell_at_the_corner() {
    write_text("top$");
    set_cursor(24, 78);
    put_cell(13);
    set_cursor(24, 79);
    put_cell('P');
    end_after_key();
}

void hidden_cursor() {
    write_text("hidden$");
    hide_cursor();
    end_after_key();
}

// Cells of row 0, each in the attribute of the same place in
// cell_attributes, its character the attribute's low digit.
void coloured_cells() {
    constexpr std::array<std::uint8_t, 8> cell_attributes{0x07, 0x1E, 0x4F, 0x70,
                                                          0x8A, 0x00, 0x0C, 0x07};
    for (std::uint8_t column = 0; column < cell_attributes.size(); ++column) {
        set_cursor(0, column);
        put_cell_with_attribute(static_cast<std::uint8_t>('0' + column), cell_attributes[column]);
    }
    set_cursor(1, 0);
    write_text("coloured$");
    end_after_key();
}

// Hidden while the first key is awaited, shown again for the second.
void cursor_shown_again() {
    hide_cursor();
    write_text("hidden$");
    read_key();
    show_cursor();
    write_text(" shown$");
    end_after_key();
}

void write_key(std::uint8_t code) {
    write_hex_byte(code);
    if (code == 0) {
        // The scan code still waits to be read.
        write_text(key_waiting() ? " waits $" : " gone $");
        write_hex_byte(read_key());
    }
    write_cr_lf();
}

// As keys(), but each key is first polled for: nothing is read until one
// waits. In line mode, or on the page with "page".
void polled_keys() {
    write_text("polling\r\n$");
    for (;;) {
        while (!key_waiting()) {
        }
        const std::uint8_t code = read_key();
        if (code == '.') {
            exit_program(0);
        }
        write_key(code);
    }
}

void polled_keys_on_the_page() {
    set_cursor(0, 0);
    polled_keys();
}

// One line per key: its code in hex, or 00h and the scan code of an extended
// key. A '.' that is not a scan code ends the program.
void keys() {
    write_text("ready\r\n$");
    for (;;) {
        const std::uint8_t code = read_key();
        if (code == '.') {
            exit_program(0);
        }
        write_hex_byte(code);
        if (code == 0) {
            write_char(' ');
            write_hex_byte(read_key());
        }
        write_cr_lf();
    }
}

// Endless output with the cursor hidden, until a break ends it.
void endless_output() {
    hide_cursor();
    for (std::uint16_t count = 0;; count = static_cast<std::uint16_t>((count + 1) % 10000)) {
        set_cursor(0, 0);
        write_text("running $");
        write_decimal_fixed(count, 4);
    }
}

void final_page() {
    write_text("final page\r\nsecond row$");
    set_cursor(3, 5);
    end_after_key();
}

// A last line of one character, left unfinished.
void one_character() {
    write_char('x');
    exit_program(0);
}

// Line mode from wherever the terminal's cursor stood: a TAB, then a line
// past the page's width, left unfinished.
void line_past_the_width() {
    write_tab();
    write_char('T');
    for (std::uint8_t i = 0; i < 80; ++i) {
        write_char(static_cast<std::uint8_t>('0' + i % 10));
    }
    exit_program(0);
}

// A CR alone, back over whatever stood on the line.
void carriage_return_only() {
    write_char('\r');
    exit_program(0);
}

// Ends by the C library's exit, not exit_program, once a key is read.
void std_exit() {
    hide_cursor();
    write_text("hidden$");
    read_key();
    std::exit(9);
}

// Text through stdio before the console's and the end.
void stdio_then_exit() {
    std::fputs("stdio ", stdout);
    write_text("console$");
    exit_program(0);
}

// An exception that leaves the program from the page, once a key is read.
void uncaught_exception() {
    hide_cursor();
    write_text("hidden$");
    read_key();
    throw std::runtime_error("left the program");
}

// run_on_host again, inside the run.
void nested_run() {
    write_text("outer$");
    run_on_host("inner", [] {});
}

struct Scenario {
    std::string_view name;
    void (*run)();
};

constexpr Scenario scenarios[] = {
    {"teletype", teletype},
    {"put_cell", put_cell_at_the_corner},
    {"hide_cursor", hidden_cursor},
    {"show_cursor", cursor_shown_again},
    {"colours", coloured_cells},
    {"polled_keys", polled_keys},
    {"polled_keys_on_the_page", polled_keys_on_the_page},
    {"keys", keys},
    {"break", endless_output},
    {"final_page", final_page},
    {"one_character", one_character},
    {"line_past_the_width", line_past_the_width},
    {"carriage_return_only", carriage_return_only},
    {"std_exit", std_exit},
    {"stdio_then_exit", stdio_then_exit},
    {"uncaught_exception", uncaught_exception},
    {"nested_run", nested_run},
};

} // namespace

int main(int argc, char** argv) {
    const std::string_view wanted = argc > 1 ? argv[1] : "";
    for (const Scenario& scenario : scenarios) {
        if (scenario.name == wanted) {
            console::run_on_host("console_driver", scenario.run);
        }
    }
    std::fprintf(stderr, "console_driver: unknown scenario \"%.*s\"\n",
                 static_cast<int>(wanted.size()), wanted.data());
    return 2;
}
