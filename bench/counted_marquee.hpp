// marquee's main routine with a count of its steps, for the benchmarks that
// measure its step rate on a host: step_done() runs after each step.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "marquee.hpp"

namespace bench {

template <typename StepDone> [[noreturn]] void counted_marquee(StepDone step_done) {
    const std::uint8_t mark_row = 12;
    std::uint8_t mark_column = 40;
    console::set_cursor(mark_row, mark_column);
    console::put_cell('$');
    console::wait_for_key('b', console::KeyMode::plain);
    for (;;) {
        mark_column = marquee::move_mark(mark_row, mark_column);
        marquee::show_column(mark_column);
        step_done();
    }
}

} // namespace bench
