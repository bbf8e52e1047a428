#include "terminal_keyboard.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "coarse_clock.hpp"
#include "input_ready.hpp"
#include "signals.hpp"

namespace console::platform {

namespace {
// A cursor position report after its ESC: [ 9999 ; 9999 R.
constexpr int longest_report_rest = 11;
} // namespace

void TerminalKeyboard::arrive(const DecodedKeys& keys) {
    for (const PcKey& key : keys) {
        keys_.arrive(key);
    }
}

Fill TerminalKeyboard::fill(int timeout_ms) {
    const Fill ready = wait_for_input(fd_, timeout_ms);
    if (ready != Fill::arrived) {
        return ready;
    }
    const Fill got = read(1);
    // The rest of a sequence begun while the cursor's position is awaited,
    // when no more waits than its reply holds, in one read: the reply
    // costs a key typed behind it little.
    int waiting = 0;
    if (got == Fill::arrived && decoder_.waiting() && decoder_.awaits_cursor_report() &&
        ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0 && waiting <= longest_report_rest) {
        read(static_cast<std::size_t>(waiting));
    }
    return got;
}

Fill TerminalKeyboard::read(std::size_t most) {
    std::array<std::uint8_t, longest_report_rest> bytes{};
    const ssize_t n = ::read(fd_, bytes.data(), std::min(most, bytes.size()));
    for (ssize_t i = 0; i < n; ++i) {
        arrive(decoder_.feed(bytes[i]));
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

std::optional<CursorReport> TerminalKeyboard::cursor_report_within(int timeout_ms) {
    const std::int64_t give_up_ms = coarse_now_ms() + timeout_ms;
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
            if (read(1) != Fill::arrived) {
                return;
            }
        }
    }
}

void TerminalKeyboard::look_behind_read() {
    int waiting = 0;
    if (ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 1) {
        read(1);
    }
}

void TerminalKeyboard::discard() {
    tcflush(fd_, TCIFLUSH);
    keys_.discard();
    decoder_.timeout(); // a sequence begun is dropped with the rest
}

} // namespace console::platform
