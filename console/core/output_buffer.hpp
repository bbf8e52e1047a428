// Standard output's bytes on their way out: a host writes them to its file,
// pipe or console in its own way, and keeps what a write did not take.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console::platform {

class OutputBuffer {
  public:
    [[nodiscard]] bool full() const { return size_ == bytes_.size(); }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    // Callers make room first: flush when full().
    void append(std::uint8_t c) { bytes_[size_++] = c; }

  protected:
    [[nodiscard]] const std::uint8_t* data() const { return bytes_.data(); }
    [[nodiscard]] std::size_t size() const { return size_; }
    // The first n bytes went out.
    void written(std::size_t n) {
        std::memmove(bytes_.data(), bytes_.data() + n, size_ - n);
        size_ -= n;
    }

  private:
    std::array<std::uint8_t, 8192> bytes_{};
    std::size_t size_ = 0;
};

} // namespace console::platform
