/*
 * Takes one key from the machine per call, within a trace record. The calls differ in what comes
 * first: nothing, dropping the keys typed ahead, or a break test. Only the echoing read checks the
 * key itself for Ctrl-C.
 */
#include "../core/control_codes.hpp"
#include "break_test.hpp"
#include "console/console.hpp"
#include "traced.hpp"

namespace console {

using platform::Operation;

std::uint8_t read_key() {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::read_key});
    return traced.done(m.take_key());
}

std::uint8_t read_key_flushed() {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::read_key_flushed});
    m.discard_keys();
    return traced.done(m.take_key());
}

std::uint8_t read_key_echo() {
    platform::Machine& m = platform::machine();
    const Traced traced(m, {Operation::read_key_echo});
    test_break(m);
    const std::uint8_t key = m.take_key();
    if (key == platform::control::ctrl_c) {
        if (platform::Trace* trace = m.trace(); trace != nullptr) {
            trace->break_tested(true); // read as the break it is
        }
        traced.done(key);
        m.end_program(platform::break_exit_code);
    }
    // put_char tests again, so a break pending by now ends the program before the echo.
    put_char(m, key);
    return traced.done(key);
}

} // namespace console
