// The one way a key goes from a host's source (the terminal's input queue,
// the page's key events, the console's input buffer, a script) to the
// program: into the ring while it has room, else behind it, in order. A host
// takes keys from its source only as the program or a look for a break needs
// them, so what waits behind the ring is what such a look read ahead:
// nothing typed or pasted is lost to a full ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "key_ring.hpp"
#include "pc_keys.hpp"

namespace console::platform {

class KeyPath {
  public:
    void arrive(const PcKey& key);

    [[nodiscard]] bool has_key() const { return !ring_.empty(); }
    // Callers test has_key() first.
    std::uint8_t take();

    // A Ctrl-C waits among the keys not yet read, in the ring or behind it.
    [[nodiscard]] bool ctrl_c_waiting() const { return ring_.holds_ctrl_c() || ctrl_c_behind_ > 0; }
    // The console break itself was typed (Ctrl-Break); no flush takes it back.
    [[nodiscard]] bool break_typed() const { return break_typed_; }

    // Every key not yet read is dropped, as a flush of the PC's buffer.
    void discard();

    // The key codes not yet read.
    [[nodiscard]] std::size_t codes_waiting() const;

  private:
    KeyRing ring_;
    std::deque<PcKey> behind_;
    std::size_t ctrl_c_behind_ = 0;
    bool break_typed_ = false;
};

} // namespace console::platform
