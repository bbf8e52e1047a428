/*
 * Carries out the cursor and cell operations on the machine's page. Each one goes through
 * start_screen_operation() to reach the page, and closes its trace line only after acting, so that
 * end() is given the page as the operation left it. exit_program stands apart: it closes its line
 * first and then ends the program.
 */
#include "../core/machine.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

using platform::Operation;

void hide_cursor() {
    on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::hide_cursor});
        // The cursor is hidden by the off flag of its shape; its position is not touched.
        m.start_screen_operation().set_cursor_shape({.start_line = 0, .end_line = 7, .off = true});
        call.done();
    });
}

void show_cursor() {
    on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::show_cursor});
        // A default-constructed shape replaces the one hide_cursor set.
        m.start_screen_operation().set_cursor_shape({});
        call.done();
    });
}

void set_cursor(std::uint8_t row, std::uint8_t column) {
    on_machine([=]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::set_cursor, row, column});
        // Row and column are passed on unchecked. For a position outside the shown area,
        // Display::present turns the terminal's cursor off.
        m.start_screen_operation().set_cursor(row, column);
        call.done();
    });
}

std::uint8_t read_cell() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::read_cell});
        // The cell is read before done() runs, as its argument, so the line closes after the read.
        return call.done(m.start_screen_operation().read_cell());
    });
}

void put_cell(std::uint8_t c) {
    on_machine([c]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::put_cell, c});
        m.start_screen_operation().put_cell(c);
        call.done();
    });
}

Cell read_cell_with_attribute() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::read_cell_with_attribute});
        const platform::Cell cell = m.start_screen_operation().cell_at_cursor();
        // The trace is given the character alone as the result; the attribute goes only to the
        // caller.
        call.done(cell.character);
        // The machine's cell is copied field by field into the public Cell, so the caller holds no
        // reference into the page.
        return Cell{.character = cell.character, .attribute = cell.attribute};
    });
}

void put_cell_with_attribute(std::uint8_t c, std::uint8_t attribute) {
    on_machine([=]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::put_cell_with_attribute, c, attribute});
        m.start_screen_operation().put_cell(c, attribute);
        call.done();
    });
}

void exit_program(std::uint8_t code) {
    platform::Machine& m = platform::machine();
    // This tests for a trace itself instead of using on_machine(), since only the trace line
    // differs between the two cases.
    if (m.trace() != nullptr) {
        const TracedCall<Tracing> call(m, {Operation::exit_program, code});
        call.done();
    }
    // Nothing after this call runs, which is why the trace line is already closed.
    m.end_program(code);
}

} // namespace console
