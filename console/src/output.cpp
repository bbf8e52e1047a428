/*
 * Sends characters through put_char, whose break test before each one can end the program partway
 * through a text. The line and tab calls go through write_char, which makes a Traced of its own
 * inside theirs; write_text calls put_char directly.
 */
#include "break_test.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

namespace {
constexpr char text_end = '$';
}

using platform::Operation;

void write_char(std::uint8_t c) {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::write_char, c});
    put_char(m, c);
    traced.done();
}

void write_text(std::string_view text) {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {.operation = Operation::write_text, .text = text});
    for (const char c : text) {
        // Ends at the first '$', which is not written, or at the end of the view: "ab$c" writes
        // "ab".
        if (c == text_end) {
            break;
        }
        put_char(m, static_cast<std::uint8_t>(c));
    }
    traced.done();
}

void write_lf_cr() {
    const Traced traced(platform::machine(), {Operation::write_lf_cr});
    write_char('\n');
    write_char('\r');
    traced.done();
}

void write_cr_lf() {
    const Traced traced(platform::machine(), {Operation::write_cr_lf});
    write_char('\r');
    write_char('\n');
    traced.done();
}

void write_tab() {
    const Traced traced(platform::machine(), {Operation::write_tab});
    write_char('\t');
    traced.done();
}

} // namespace console
