// Standard input from a file or pipe as the PC's keyboard: one byte is one
// key, read in blocks by the host. Nothing here was typed at a terminal or
// console: no sequence is decoded, no Ctrl-C breaks, nothing typed ahead is
// discarded. A host adds fill() and return_unread().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "absent_parts.hpp"

namespace console::platform {

class StreamKeys : public WholeKeys, public NothingBehindARead {
  public:
    // Input is read in blocks of this many keys.
    static constexpr std::size_t block = 65536;

    [[nodiscard]] bool has_key() const { return next_ < end_; }
    // Callers test has_key() first.
    std::uint8_t take() { return bytes_[next_++]; }

    [[nodiscard]] static bool ctrl_c_waiting() { return false; }
    static void look_at_source() {} // nothing typed: no Ctrl-C to look for
    static void discard() {}

  protected:
    [[nodiscard]] std::uint8_t* space() { return bytes_.data(); }
    // A read put n keys into space().
    void read_in(std::size_t n) {
        next_ = 0;
        end_ = n;
    }
    // Keys read and not taken.
    [[nodiscard]] std::size_t unread() const { return end_ - next_; }

  private:
    std::array<std::uint8_t, block> bytes_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

} // namespace console::platform
