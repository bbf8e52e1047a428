// The keys typed and not yet read: a fixed-size ring, as the PC's keyboard
// buffer is, so that a flood of typed keys never grows memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console::platform {

// The ring a keyboard keeps, in key codes; the PC's holds 15 keys.
inline constexpr std::size_t keyboard_capacity = 128;

template <std::size_t Capacity = keyboard_capacity> class KeyQueue {
  public:
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::size_t room() const { return Capacity - size_; }
    [[nodiscard]] bool holds_ctrl_c() const { return ctrl_c_count_ > 0; }

    // False, with the key dropped, when the ring is full. A scan code 3
    // (Ctrl-Space's) is no Ctrl-C: the caller says which a 3 is.
    bool push(std::uint8_t code, bool is_ctrl_c) {
        if (size_ == Capacity) {
            return false;
        }
        const std::size_t slot = (head_ + size_) % Capacity;
        codes_[slot] = code;
        ctrl_c_[slot] = is_ctrl_c;
        ++size_;
        ctrl_c_count_ += is_ctrl_c ? 1 : 0;
        return true;
    }

    // Callers test empty() first.
    std::uint8_t pop() {
        const std::uint8_t code = codes_[head_];
        ctrl_c_count_ -= ctrl_c_[head_] ? 1 : 0;
        head_ = (head_ + 1) % Capacity;
        --size_;
        return code;
    }

    void clear() {
        head_ = 0;
        size_ = 0;
        ctrl_c_count_ = 0;
    }

  private:
    std::array<std::uint8_t, Capacity> codes_{};
    std::array<bool, Capacity> ctrl_c_{};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t ctrl_c_count_ = 0;
};

} // namespace console::platform
