#include "../core/control_codes.hpp"
#include "break_test.hpp"
#include "console/console.hpp"

namespace console {

std::uint8_t read_key() {
    return platform::machine().take_key();
}

std::uint8_t read_key_flushed() {
    platform::Machine& m = platform::machine();
    m.discard_keys();
    return m.take_key();
}

std::uint8_t read_key_echo() {
    platform::Machine& m = platform::machine();
    test_break(m);
    const std::uint8_t key = m.take_key();
    if (key == platform::control::ctrl_c) {
        m.end_program(platform::break_exit_code);
    }
    write_char(key);
    return key;
}

} // namespace console
