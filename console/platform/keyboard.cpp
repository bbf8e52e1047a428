#include "keyboard.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "signals.hpp"

namespace console::platform {

namespace {
// One terminal byte completes at most this many key codes.
constexpr std::size_t codes_per_byte = std::tuple_size_v<decltype(DecodedKeys::codes)>;
constexpr std::size_t read_chunk = 4096;
} // namespace

void Keyboard::queue(const DecodedKeys& keys) {
    for (std::uint8_t i = 0; i < keys.count; ++i) {
        // The decoder gives an extended key's 0 and scan code together.
        const bool scan_code = i > 0 && keys.codes[i - 1] == 0;
        const bool ctrl_c = keys.codes[i] == ctrl_c_code && !scan_code;
        // A full ring drops the key, as the PC's buffer does; a dropped
        // Ctrl-C still breaks, as Ctrl-Break does whatever the buffer holds.
        if (!queue_.push(keys.codes[i], ctrl_c) && ctrl_c) {
            ctrl_c_dropped_ = true;
        }
    }
}

void Keyboard::decode(const std::uint8_t* bytes, long count) {
    for (long i = 0; i < count; ++i) {
        if (is_terminal_) {
            queue(decoder_.feed(bytes[i]));
        } else {
            queue_.push(bytes[i], bytes[i] == ctrl_c_code);
        }
    }
}

Fill Keyboard::fill(int timeout_ms) {
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds[1].fd < 0 ? 1 : 2, timeout_ms);
    if (ready < 0) {
        return errno == EINTR ? Fill::woken : Fill::ended;
    }
    if (ready == 0) {
        return Fill::timed_out;
    }
    if (fds[1].revents != 0) {
        signals::drain_wake();
        if (fds[0].revents == 0) {
            return Fill::woken;
        }
    }
    // Read no more than the ring can take, so that no typed key is lost;
    // when it is full, read anyway so that a Ctrl-C is still seen.
    std::array<std::uint8_t, read_chunk> bytes{};
    std::size_t want = is_terminal_ ? queue_.room() / codes_per_byte : queue_.room();
    want = want == 0 ? bytes.size() : std::min(want, bytes.size());
    const ssize_t n = read(fd_, bytes.data(), want);
    if (n > 0) {
        decode(bytes.data(), n);
        return Fill::keys;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return Fill::woken;
    }
    return Fill::ended;
}

void Keyboard::expire() {
    queue(decoder_.timeout());
}

void Keyboard::poll_terminal() {
    if (!is_terminal_) {
        return; // input from a file or pipe was never typed at a terminal
    }
    while (!ctrl_c_waiting() && fill(0) == Fill::keys) {
    }
}

void Keyboard::discard() {
    if (!is_terminal_) {
        return;
    }
    tcflush(fd_, TCIFLUSH);
    queue_.clear();
    decoder_.timeout(); // a sequence begun is dropped with the rest
    ctrl_c_dropped_ = false;
}

} // namespace console::platform
