#include "terminal_keyboard.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "coarse_clock.hpp"
#include "input_ready.hpp"
#include "signals.hpp"

namespace console::platform {

void TerminalKeyboard::arrive(const DecodedKeys& keys) {
    for (const PcKey& key : keys) {
        keys_.arrive(key);
    }
}

Fill TerminalKeyboard::fill(int timeout_ms) {
    const Fill ready = wait_for_input(fd_, timeout_ms);
    return ready == Fill::arrived ? read_one() : ready;
}

Fill TerminalKeyboard::read_one() {
    std::uint8_t byte = 0;
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) {
        arrive(decoder_.feed(byte));
    }
    const Fill got = after_read(n);
    if (got == Fill::ended && hung_up(fd_)) {
        signals::hung_up(); // the end of input is the hang-up's
    }
    return got;
}

void TerminalKeyboard::expire() {
    arrive(decoder_.timeout());
}

std::optional<CursorReport> TerminalKeyboard::await_cursor_report(int within_ms) {
    decoder_.await_cursor_report();
    const std::int64_t give_up_ms = coarse_now_ms() + within_ms;
    for (;;) {
        if (auto report = decoder_.take_cursor_report()) {
            return report;
        }
        const std::int64_t left_ms = give_up_ms - coarse_now_ms();
        if (left_ms <= 0 || fill(static_cast<int>(left_ms)) == Fill::ended) {
            return std::nullopt;
        }
    }
}

void TerminalKeyboard::look_at_source() {
    int waiting = 0;
    while (!ctrl_c_waiting() && ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        for (; waiting > 0 && !ctrl_c_waiting(); --waiting) {
            if (read_one() != Fill::arrived) {
                return;
            }
        }
    }
}

void TerminalKeyboard::look_behind_read() {
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 1) {
        read_one();
    }
}

void TerminalKeyboard::discard() {
    tcflush(fd_, TCIFLUSH);
    keys_.discard();
    decoder_.timeout(); // a sequence begun is dropped with the rest
}

} // namespace console::platform
