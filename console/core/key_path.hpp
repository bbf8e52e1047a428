// The one way a key goes from a host's source (the terminal's input queue,
// the page's key events, the console's input buffer, a script) to the
// program: into the ring while it has room, else behind it, in order. A host
// takes keys from its source only as the program or a look for a break needs
// them, so what waits behind the ring is what such a look read ahead:
// nothing typed or pasted is lost to a full ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "key_ring.hpp"
#include "pc_keys.hpp"

namespace console::platform {

class KeyPath {
  public:
    void arrive(const PcKey& key) {
        // Keys keep their order: none passes one already waiting behind the ring.
        if (key.count == 0 || key.ctrl_break || next_behind_ < behind_.size() || !ring_.push(key)) {
            arrive_elsewhere(key);
        }
    }

    [[nodiscard]] bool has_key() const { return !ring_.empty(); }
    // Callers test has_key() first.
    std::uint8_t take() {
        const std::uint8_t code = ring_.pop();
        // Keys behind move up as the ring runs dry, many at a time.
        if (ring_.empty() && next_behind_ < behind_.size()) {
            move_up();
        }
        return code;
    }

    // A Ctrl-C waits among the keys not yet read, in the ring or behind it.
    [[nodiscard]] bool ctrl_c_waiting() const { return ring_.holds_ctrl_c() || ctrl_c_behind_ > 0; }
    // The console break itself was typed (Ctrl-Break); no flush takes it back.
    [[nodiscard]] bool break_typed() const { return break_typed_; }

    // Every key not yet read is dropped, as a flush of the PC's buffer.
    void discard();

    // The key codes not yet read.
    [[nodiscard]] std::size_t codes_waiting() const;

  private:
    // A key that does not go straight into the ring: the break, or one
    // behind the ring; a key that gives nothing is none.
    void arrive_elsewhere(const PcKey& key);
    // Keys from behind the ring into it, as far as they fit.
    void move_up();

    KeyRing ring_;
    std::vector<PcKey> behind_; // from behind_[next_behind_] on
    std::size_t next_behind_ = 0;
    std::size_t ctrl_c_behind_ = 0;
    bool break_typed_ = false;
};

} // namespace console::platform
