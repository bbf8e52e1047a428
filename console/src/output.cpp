#include "break_test.hpp"
#include "console/console.hpp"

namespace console {

namespace {
constexpr char text_end = '$';
}

void write_char(std::uint8_t c) {
    platform::Machine& m = platform::machine();
    test_break(m);
    m.write_output(c);
}

void write_text(std::string_view text) {
    for (const char c : text) {
        if (c == text_end) {
            return;
        }
        write_char(static_cast<std::uint8_t>(c));
    }
}

void write_lf_cr() {
    write_char('\n');
    write_char('\r');
}

void write_cr_lf() {
    write_char('\r');
    write_char('\n');
}

void write_tab() {
    write_char('\t');
}

} // namespace console
