// An open file descriptor, closed with its owner.
#pragma once

#include <unistd.h>

#include <utility>

namespace test_support {

// Holds a descriptor number as its sole owner: a move takes the number and leaves -1 behind, so
// only one object closes it. Closing sets -1 too, which makes a second close(), or the destructor
// after one, do nothing.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        // Without this test a self-move would close the descriptor it is meant to keep.
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    [[nodiscard]] int get() const { return fd_; } // -1 when closed
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

} // namespace test_support
