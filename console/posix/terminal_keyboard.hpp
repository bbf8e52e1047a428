// Standard input from a terminal as the PC's keyboard: raw bytes decoded
// into whole keys on the core's key path.
#pragma once

#include <cstdint>
#include <optional>

#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/key_decoder.hpp"
#include "core/key_path.hpp"

namespace console::platform {

class TerminalKeyboard : public KeysNotReturned {
  public:
    // sequence_timeout_ms: how long a begun sequence waits for its next
    // byte; decoder: UTF-8's, or the terminal's single-byte character set's.
    TerminalKeyboard(int fd, int sequence_timeout_ms, const KeyDecoder& decoder = {})
        : fd_(fd), sequence_timeout_ms_(sequence_timeout_ms), decoder_(decoder) {}

    [[nodiscard]] bool has_key() const { return keys_.has_key(); }
    // Callers test has_key() first.
    std::uint8_t take() { return keys_.take(); }

    // A Ctrl-C waits among the keys read and not yet taken.
    [[nodiscard]] bool ctrl_c_waiting() const { return keys_.ctrl_c_waiting(); }

    // Reads what the terminal holds without waiting, so that a Ctrl-C typed
    // while the program runs is seen; the keys read wait their turn. It
    // reads no further than a Ctrl-C: what was typed after it, in the same
    // write too, stays for whatever reads the terminal after the break. The
    // caller paces this.
    void look_at_source();

    // Right after a read: a byte that waits alone behind the key read is
    // read too, most often a Ctrl-C typed with it. A terminal cannot be
    // peeked, so more than one waiting is left for the paced look: a paste
    // or a line typed ahead for whatever reads the terminal next.
    void look_behind_read();

    // Waits up to timeout_ms (0: not at all, -1: without limit) for a byte
    // and reads it: one at a time, so that keys typed after the program's
    // last read stay for whatever reads the terminal next (the shell).
    Fill fill(int timeout_ms);

    // A sequence is begun: fill(sequence_timeout_ms()), then expire() if
    // nothing came.
    [[nodiscard]] bool sequence_begun() const { return decoder_.waiting(); }
    [[nodiscard]] int sequence_timeout_ms() const { return sequence_timeout_ms_; }
    void expire();

    // A cursor position query is sent: its reply is taken whole, whenever
    // it comes.
    void await_cursor_report() { decoder_.await_cursor_report(); }
    // That reply, once it came, waited for up to timeout_ms (0: only one
    // already read); keys typed meanwhile wait their turn.
    std::optional<CursorReport> cursor_report_within(int timeout_ms);

    // Drops every key typed and not yet read.
    void discard();

  private:
    // At most `most` bytes, no more than a position reply's rest: none is
    // taken that no key needs.
    Fill read(std::size_t most);
    void arrive(const DecodedKeys& keys);

    int fd_;
    int sequence_timeout_ms_;
    KeyDecoder decoder_;
    KeyPath keys_;
};

} // namespace console::platform
