#include "terminal_keyboard.hpp"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "core/control_codes.hpp"
#include "input_ready.hpp"

namespace console::platform {

namespace {
// One terminal byte completes at most this many key codes.
constexpr std::size_t codes_per_byte = std::tuple_size_v<decltype(DecodedKeys::codes)>;
constexpr std::size_t read_chunk = 4096;
} // namespace

void TerminalKeyboard::queue(const DecodedKeys& keys) {
    for (std::uint8_t i = 0; i < keys.count; ++i) {
        // The decoder gives an extended key's 0 and scan code together.
        const bool scan_code = i > 0 && keys.codes[i - 1] == 0;
        const bool ctrl_c = keys.codes[i] == control::ctrl_c && !scan_code;
        // A full ring drops the key, as the PC's buffer does; a dropped
        // Ctrl-C still breaks, as Ctrl-Break does whatever the buffer holds.
        if (!queue_.push(keys.codes[i], ctrl_c) && ctrl_c) {
            ctrl_c_dropped_ = true;
        }
    }
}

Fill TerminalKeyboard::fill(int timeout_ms) {
    const Fill ready = wait_for_input(fd_, timeout_ms);
    return ready == Fill::bytes ? read(1) : ready;
}

Fill TerminalKeyboard::read(std::size_t most) {
    // Read no more than the ring can take, so that no typed key is lost;
    // when it is full, read anyway so that a Ctrl-C is still seen.
    std::array<std::uint8_t, read_chunk> bytes{};
    const std::size_t room = queue_.room() / codes_per_byte;
    const ssize_t n = ::read(fd_, bytes.data(), std::min(most, room == 0 ? bytes.size() : room));
    for (ssize_t i = 0; i < n; ++i) {
        queue(decoder_.feed(bytes[i]));
    }
    return after_read(n);
}

void TerminalKeyboard::expire() {
    queue(decoder_.timeout());
}

void TerminalKeyboard::poll_terminal() {
    while (!ctrl_c_waiting() && wait_for_input(fd_, 0) == Fill::bytes &&
           read(read_chunk) == Fill::bytes) {
    }
}

void TerminalKeyboard::discard() {
    tcflush(fd_, TCIFLUSH);
    queue_.clear();
    decoder_.timeout(); // a sequence begun is dropped with the rest
    ctrl_c_dropped_ = false;
}

} // namespace console::platform
