#include "keyboard.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "core/control_codes.hpp"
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
        const bool ctrl_c = keys.codes[i] == control::ctrl_c && !scan_code;
        // A full ring drops the key, as the PC's buffer does; a dropped
        // Ctrl-C still breaks, as Ctrl-Break does whatever the buffer holds.
        if (!queue_.push(keys.codes[i], ctrl_c) && ctrl_c) {
            ctrl_c_dropped_ = true;
        }
    }
}

Fill Keyboard::fill(int timeout_ms) {
    return wait_and_read(timeout_ms, 1);
}

Fill Keyboard::wait_and_read(int timeout_ms, std::size_t most) {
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
    return is_terminal_ ? read_terminal(most) : read_stream();
}

namespace {
Fill after_read(ssize_t n) {
    if (n > 0) {
        return Fill::bytes;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN) ? Fill::woken : Fill::ended;
}
} // namespace

Fill Keyboard::read_terminal(std::size_t most) {
    // Read no more than the ring can take, so that no typed key is lost;
    // when it is full, read anyway so that a Ctrl-C is still seen.
    std::array<std::uint8_t, read_chunk> bytes{};
    const std::size_t room = queue_.room() / codes_per_byte;
    const ssize_t n = read(fd_, bytes.data(), std::min(most, room == 0 ? bytes.size() : room));
    for (ssize_t i = 0; i < n; ++i) {
        queue(decoder_.feed(bytes[i]));
    }
    return after_read(n);
}

Fill Keyboard::read_stream() {
    if (has_key()) {
        return Fill::bytes;
    }
    const ssize_t n = read(fd_, stream_.data(), stream_.size());
    stream_next_ = 0;
    stream_end_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    return after_read(n);
}

void Keyboard::return_unread() const {
    if (!is_terminal_ && stream_next_ < stream_end_) {
        lseek(fd_, -static_cast<off_t>(stream_end_ - stream_next_), SEEK_CUR); // fails on a pipe
    }
}

void Keyboard::expire() {
    queue(decoder_.timeout());
}

void Keyboard::poll_terminal() {
    if (!is_terminal_) {
        return; // input from a file or pipe was never typed at a terminal
    }
    while (!ctrl_c_waiting() && wait_and_read(0, read_chunk) == Fill::bytes) {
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
