// The keys typed and not yet read, as the PC's keyboard buffer holds them: a
// fixed ring of key codes that a key enters whole (one code, or 0 and its
// scan code) or not at all, so that a read never meets half a key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc_keys.hpp"

namespace console::platform {

class KeyRing {
  public:
    // In key codes; the PC's holds 15 keys.
    static constexpr std::size_t capacity = 128;

    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool holds_ctrl_c() const { return ctrl_c_count_ > 0; }

    [[nodiscard]] bool fits(const PcKey& key) const { return key.count <= capacity - size_; }

    // A key of one or two codes; false, with the ring unchanged, when its
    // codes do not all fit.
    bool push(const PcKey& key) {
        if (!fits(key)) {
            return false;
        }
        const std::size_t slot = (head_ + size_) % capacity;
        codes_[slot] = key.codes[0];
        ctrl_c_[slot] = key.ctrl_c;
        if (key.count == 2) {
            // A scan code 3 is Ctrl-Space's, no Ctrl-C.
            const std::size_t second = (slot + 1) % capacity;
            codes_[second] = key.codes[1];
            ctrl_c_[second] = false;
        }
        size_ += key.count;
        ctrl_c_count_ += key.ctrl_c ? 1 : 0;
        return true;
    }

    // Callers test empty() first.
    std::uint8_t pop() {
        const std::uint8_t code = codes_[head_];
        ctrl_c_count_ -= ctrl_c_[head_] ? 1 : 0;
        head_ = (head_ + 1) % capacity;
        --size_;
        return code;
    }

    void clear() {
        head_ = 0;
        size_ = 0;
        ctrl_c_count_ = 0;
    }

  private:
    std::array<std::uint8_t, capacity> codes_{};
    std::array<bool, capacity> ctrl_c_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t ctrl_c_count_ = 0;
};

} // namespace console::platform
