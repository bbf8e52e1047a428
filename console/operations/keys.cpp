/*
 * Reads keys from the machine, opening the trace's line before the machine is asked and closing it
 * with the result. Of these operations only read_key_echo tests for a break itself.
 */
#include "../core/control_codes.hpp"
#include "break_test.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

using platform::Operation;

std::uint8_t read_key() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::read_key});
        return call.done(m.take_key());
    });
}

std::uint8_t read_key_flushed() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::read_key_flushed});
        // Discarding comes first, so that the key taken next is not one left waiting before the
        // call.
        m.discard_keys();
        return call.done(m.take_key());
    });
}

bool key_waiting() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::key_waiting});
        // done() carries a byte, so the answer travels as 1 or 0 and is turned back into a bool.
        return call.done(m.key_waiting() ? 1 : 0) != 0;
    });
}

std::uint8_t read_key_echo() {
    return on_machine([]<typename Traced>(platform::Machine& m, Traced) {
        const TracedCall<Traced> call(m, {Operation::read_key_echo});
        test_break<Traced>(m);
        const std::uint8_t key = m.take_key();
        // The break test ran before the wait, so a Ctrl-C that take_key hands over has to be
        // caught here, before it is echoed.
        if (key == platform::control::ctrl_c) {
            if constexpr (Traced::value) {
                m.trace()->break_tested(true); // read as the break it is
            }
            // The line is closed first because end_program does not return.
            call.done(key);
            m.end_program(platform::break_exit_code);
        }
        put_char<Traced>(m, key);
        return call.done(key);
    });
}

} // namespace console
