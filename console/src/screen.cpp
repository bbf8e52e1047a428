/*
 * Works on the machine's page directly, with no break test here, unlike character output. Each
 * page call sits between the start of a trace record and its done().
 */
#include "../core/machine.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

using platform::Operation;

void hide_cursor() {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::hide_cursor});
    m.page().set_cursor_shape({.start_line = 0, .end_line = 7, .off = true});
    traced.done();
}

void set_cursor(std::uint8_t row, std::uint8_t column) {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::set_cursor, row, column});
    // Row and column go to the page as given, with no range check here.
    m.page().set_cursor(row, column);
    traced.done();
}

std::uint8_t read_cell() {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::read_cell});
    return traced.done(m.page().read_cell());
}

void put_cell(std::uint8_t c) {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::put_cell, c});
    m.page().put_cell(c);
    traced.done();
}

void exit_program(std::uint8_t code) {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::exit_program, code});
    // Comes before end_program so that the request is completed in the trace before the program
    // ends.
    traced.done();
    m.end_program(code);
}

} // namespace console
