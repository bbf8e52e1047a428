#include "terminal_keyboard.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "coarse_clock.hpp"
#include "input_ready.hpp"

namespace console::platform {

namespace {
constexpr std::size_t read_chunk = 4096;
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
    std::array<std::uint8_t, read_chunk> bytes{};
    const ssize_t n = ::read(fd_, bytes.data(), most);
    for (ssize_t i = 0; i < n; ++i) {
        arrive(decoder_.feed(bytes[i]));
    }
    return after_read(n);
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
    while (!ctrl_c_waiting() && wait_for_input(fd_, 0) == Fill::arrived &&
           read(read_chunk) == Fill::arrived) {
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
