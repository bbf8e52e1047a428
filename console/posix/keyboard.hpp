// Standard input as the PC's keyboard: from a terminal, raw bytes decoded
// into key codes; from a file or pipe, one byte per key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input_wait.hpp"
#include "core/key_decoder.hpp"
#include "core/key_queue.hpp"

namespace console::platform {

class Keyboard {
  public:
    // Capacity of the ring, in key codes; the PC's holds 15 keys.
    static constexpr std::size_t capacity = 128;
    // Input from a file or pipe is read in blocks of this many keys.
    static constexpr std::size_t stream_block = 65536;

    // escape_timeout_ms: how long a begun sequence waits for its next byte.
    Keyboard(int fd, bool is_terminal, int escape_timeout_ms)
        : fd_(fd), is_terminal_(is_terminal), escape_timeout_ms_(escape_timeout_ms) {}

    [[nodiscard]] bool has_key() const {
        return is_terminal_ ? !queue_.empty() : stream_next_ < stream_end_;
    }
    // Callers test has_key() first.
    std::uint8_t take() { return is_terminal_ ? queue_.pop() : stream_[stream_next_++]; }

    // A Ctrl-C waits among the keys read from the terminal and not yet
    // taken. A 3 in a file or pipe was never typed at a terminal: it is a
    // key like any other until a read takes it.
    [[nodiscard]] bool ctrl_c_waiting() const { return queue_.holds_ctrl_c() || ctrl_c_dropped_; }

    // Reads what the terminal holds without waiting, so that a Ctrl-C typed
    // while the program runs is seen. The caller paces this.
    void poll_terminal();

    // Waits up to timeout_ms (0: not at all, -1: without limit) for input
    // and reads it. From a terminal it reads one byte at a time, so that
    // keys typed after the program's last read stay for whatever reads the
    // terminal next (the shell).
    Fill fill(int timeout_ms);

    // A sequence is begun: fill(escape_timeout_ms()), then expire() if
    // nothing came.
    [[nodiscard]] bool sequence_begun() const { return decoder_.waiting(); }
    [[nodiscard]] int escape_timeout_ms() const { return escape_timeout_ms_; }
    void expire();

    // Drops every key typed and not yet read. Input from a file or pipe
    // was never typed ahead, so nothing is dropped there.
    void discard();

    // Gives a file back the bytes read ahead and not taken, so that whatever
    // reads the same file next starts where this program stopped.
    void return_unread() const;

  private:
    Fill wait_and_read(int timeout_ms, std::size_t most);
    Fill read_terminal(std::size_t most);
    Fill read_stream();
    void queue(const DecodedKeys& keys);

    int fd_;
    bool is_terminal_;
    int escape_timeout_ms_;
    KeyDecoder decoder_;
    KeyQueue<capacity> queue_;
    bool ctrl_c_dropped_ = false; // a Ctrl-C that came with the ring full
    std::array<std::uint8_t, stream_block> stream_{};
    std::size_t stream_next_ = 0;
    std::size_t stream_end_ = 0;
};

} // namespace console::platform
