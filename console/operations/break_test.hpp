#pragma once

#include "../core/machine.hpp"
#include "../core/trace.hpp"

namespace console {

// Ends the program when a console break waits, as the PC's character
// services do in every operation that tests for it.
template <typename Traced> void test_break(platform::Machine& m) {
    if constexpr (Traced::value) {
        m.trace()->break_tested(false); // tested, even if a signal ends the test
    }
    if (m.break_pending()) {
        if constexpr (Traced::value) {
            m.trace()->break_tested(true);
        }
        m.end_program(platform::break_exit_code);
    }
}

// One character out as write_char puts it, with no line of its own in the
// trace: write_text and the echo of read_key_echo are one request each.
template <typename Traced> void put_char(platform::Machine& m, std::uint8_t c) {
    test_break<Traced>(m);
    m.write_output(c);
}

} // namespace console
