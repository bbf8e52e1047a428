#pragma once

#include "../core/machine.hpp"
#include "../core/trace.hpp"

namespace console {

// Ends the program when a console break waits, as the PC's character
// services do in every operation that tests for it.
inline void test_break(platform::Machine& m) {
    const bool pending = m.break_pending();
    if (platform::Trace* trace = m.trace(); trace != nullptr) [[unlikely]] {
        trace->break_tested(pending);
    }
    if (pending) {
        m.end_program(platform::break_exit_code);
    }
}

// One character out as write_char puts it, with no line of its own in the
// trace: write_text and the echo of read_key_echo are one request each.
inline void put_char(platform::Machine& m, std::uint8_t c) {
    test_break(m);
    m.write_output(c);
}

} // namespace console
