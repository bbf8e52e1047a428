// A host's keyboard when standard input may be its terminal or console (keys
// typed and decoded) or a file or pipe (one byte one key): one of the two,
// chosen once at start. A host's I/O takes the keyboard part of the policy's
// interface from it by deriving from it.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "input_wait.hpp"

namespace console::platform {

template <typename Typed, typename Streamed> class EitherKeyboard {
  public:
    using Keyboard = std::variant<Typed, Streamed>;

    explicit EitherKeyboard(Keyboard keyboard) : keyboard_(std::move(keyboard)) {}

    [[nodiscard]] bool has_key() const {
        return std::visit([](const auto& keys) { return keys.has_key(); }, keyboard_);
    }
    std::uint8_t take() {
        return std::visit([](auto& keys) { return keys.take(); }, keyboard_);
    }
    Fill fill(int timeout_ms) {
        return std::visit([&](auto& keys) { return keys.fill(timeout_ms); }, keyboard_);
    }
    [[nodiscard]] bool sequence_begun() const {
        return std::visit([](const auto& keys) { return keys.sequence_begun(); }, keyboard_);
    }
    [[nodiscard]] int escape_timeout_ms() const {
        return std::visit([](const auto& keys) { return keys.escape_timeout_ms(); }, keyboard_);
    }
    void expire() {
        std::visit([](auto& keys) { keys.expire(); }, keyboard_);
    }
    void poll_terminal() {
        std::visit([](auto& keys) { keys.poll_terminal(); }, keyboard_);
    }
    [[nodiscard]] bool ctrl_c_waiting() const {
        return std::visit([](const auto& keys) { return keys.ctrl_c_waiting(); }, keyboard_);
    }
    void discard() {
        std::visit([](auto& keys) { keys.discard(); }, keyboard_);
    }
    void return_unread() const {
        std::visit([](const auto& keys) { keys.return_unread(); }, keyboard_);
    }

  private:
    Keyboard keyboard_;
};

} // namespace console::platform
