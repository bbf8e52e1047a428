#pragma once

#include "../core/machine.hpp"

namespace console {

// Ends the program when a console break waits, as the PC's character
// services do in every operation that tests for it.
inline void test_break(platform::Machine& m) {
    if (m.break_pending()) {
        m.end_program(platform::break_exit_code);
    }
}

} // namespace console
