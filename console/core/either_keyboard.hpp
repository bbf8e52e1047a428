// A host's keyboard when standard input may be its terminal or console (keys
// typed and decoded) or a file or pipe (one byte one key): one of the two,
// chosen once at start. A host's I/O takes the keyboard role from it by
// deriving from it.
#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include "input_wait.hpp"
#include "machine_io.hpp"

namespace console::platform {

template <typename Typed, typename Streamed>
requires role::Keyboard<Typed> && role::Keyboard<Streamed>
class EitherKeyboard {
  public:
    using Keyboard = std::variant<Typed, Streamed>;

    explicit EitherKeyboard(Keyboard keyboard) : keyboard_(std::move(keyboard)) {}

    [[nodiscard]] bool has_key() const {
        return either([](const auto& keys) { return keys.has_key(); });
    }
    std::uint8_t take() {
        return either([](auto& keys) { return keys.take(); });
    }
    Fill fill(int timeout_ms) {
        return either([&](auto& keys) { return keys.fill(timeout_ms); });
    }
    [[nodiscard]] bool sequence_begun() const {
        return either([](const auto& keys) { return keys.sequence_begun(); });
    }
    [[nodiscard]] int sequence_timeout_ms() const {
        return either([](const auto& keys) { return keys.sequence_timeout_ms(); });
    }
    void expire() {
        either([](auto& keys) { keys.expire(); });
    }
    void look_at_source() {
        either([](auto& keys) { keys.look_at_source(); });
    }
    void look_behind_read() {
        either([](auto& keys) { keys.look_behind_read(); });
    }
    [[nodiscard]] bool ctrl_c_waiting() const {
        return either([](const auto& keys) { return keys.ctrl_c_waiting(); });
    }
    void discard() {
        either([](auto& keys) { keys.discard(); });
    }
    void return_unread() const {
        either([](const auto& keys) { keys.return_unread(); });
    }
    // A source that shows whether a key waits only by a read that may wait;
    // a keyboard that says nothing can always look without one.
    [[nodiscard]] bool looks_only_by_reading() const {
        return either([](const auto& keys) {
            if constexpr (requires { keys.looks_only_by_reading(); }) {
                return keys.looks_only_by_reading();
            } else {
                return false;
            }
        });
    }

    // The typed keyboard, when the keys are typed; else nothing.
    [[nodiscard]] Typed* typed_keyboard() { return std::get_if<Typed>(&keyboard_); }

  private:
    // One test of which keyboard it is, where std::visit would go through a
    // table for a keyboard that is not trivially copyable: a key from a pipe
    // costs a few instructions less so.
    template <typename Call> decltype(auto) either(Call&& call) {
        if (auto* typed = std::get_if<Typed>(&keyboard_)) {
            return call(*typed);
        }
        return call(*std::get_if<Streamed>(&keyboard_));
    }
    template <typename Call> decltype(auto) either(Call&& call) const {
        if (const auto* typed = std::get_if<Typed>(&keyboard_)) {
            return call(*typed);
        }
        return call(*std::get_if<Streamed>(&keyboard_));
    }

    Keyboard keyboard_;
};

} // namespace console::platform
