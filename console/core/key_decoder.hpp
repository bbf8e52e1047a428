// Terminal bytes to PC key codes.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>

#include "pc_keys.hpp"

namespace console::platform {

// The whole keys completed by one step of the decoder: one, or a lone
// Escape flushed ahead of the key a new byte makes.
struct DecodedKeys {
    std::array<PcKey, 2> keys{};
    std::uint8_t count = 0;

    // A key that gives nothing (no code) is no key.
    void push(const PcKey& key) {
        if (key.count != 0) {
            assert(count < keys.size());
            keys[count++] = key;
        }
    }
    [[nodiscard]] const PcKey* begin() const { return keys.data(); }
    [[nodiscard]] const PcKey* end() const { return keys.data() + count; }
};

// Where the terminal reported its cursor, counted from 1 as it sends it.
struct CursorReport {
    std::uint16_t row = 0;
    std::uint16_t column = 0;
};

// The CP437 code of each byte from 80h to FFh where the terminal's character
// set gives one character a byte (Latin-1, ...); 0 where CP437 lacks it.
using SingleByteCodes = std::array<std::uint8_t, 128>;

// Two stages: the first collects escape sequences (CSI, SS3, the Linux
// console's function keys) and UTF-8 characters with no idea of keys, and
// drops the terminal's own replies whole (its strings, mouse reports); the
// second turns a complete one into PC codes. A sequence that breaks off or
// means no key is dropped whole. State is fixed in size: an endless sequence
// costs nothing but the wait for timeout().
class KeyDecoder {
  public:
    // Characters above 7Fh in UTF-8, as most terminals send them.
    KeyDecoder() = default;
    // Characters above 7Fh one byte each, as codes gives them.
    explicit KeyDecoder(const SingleByteCodes& codes) : single_byte_(codes) {}

    // Takes the next byte from the terminal.
    DecodedKeys feed(std::uint8_t byte);

    // True while a sequence has begun and is not complete (a lone ESC, a cut
    // escape sequence or UTF-8 character); the caller then waits a short time
    // for more bytes and calls timeout() if none come.
    [[nodiscard]] bool waiting() const { return state_ != State::ground; }

    // No byte came in time: a lone ESC is the Escape key, anything else
    // begun is dropped whole.
    DecodedKeys timeout();

    // The host asked where the cursor is: the next CSI row;column R is that
    // reply, never a key (a modified F3 sends the same form, CSI 1;m R). A
    // reply that comes after the host stopped waiting is still taken.
    void await_cursor_report() { awaiting_report_ = true; }
    [[nodiscard]] bool awaits_cursor_report() const { return awaiting_report_; }
    // The reply, once it came; then nothing until it is awaited again.
    std::optional<CursorReport> take_cursor_report();

  private:
    // No key sends more parameters or a larger one; a sequence beyond either
    // is still read to its end, then dropped.
    static constexpr std::size_t max_parameters = 2;
    static constexpr std::uint16_t max_parameter = 9999;

    enum class State : std::uint8_t {
        ground,
        escape,         // ESC seen
        control,        // ESC [ or ESC O and its parameters so far
        linux_function, // ESC [ [
        utf8,           // a lead byte and some continuation bytes
        string,         // a terminal's string (DCS, OSC, APC, PM, SOS) up to its end
        string_escape,  // ESC inside such a string: the start of its terminator
        mouse,          // the three bytes of a mouse report after ESC [ M
    };

    struct Sequence {
        std::uint8_t introducer = 0; // '[' or 'O'
        std::array<std::uint16_t, max_parameters> parameters{};
        std::uint8_t parameter_count = 0;
        bool well_formed = true;
    };

    struct TerminalString {
        std::uint8_t introducer = 0; // the byte after ESC
        bool empty = true;           // nothing after the introducer yet
    };

    struct Utf8Character {
        char32_t code_point = 0;
        char32_t least = 0; // a smaller code point was encoded overlong
        std::uint8_t bytes_left = 0;
        bool after_escape = false; // Alt with a character: no PC code
    };

    void decode_ground(std::uint8_t byte, DecodedKeys& keys);
    void decode_after_escape(std::uint8_t byte, DecodedKeys& keys);
    void decode_control(std::uint8_t byte, DecodedKeys& keys);
    void decode_linux_function(std::uint8_t byte, DecodedKeys& keys);
    void decode_utf8(std::uint8_t byte, DecodedKeys& keys);
    void decode_string(std::uint8_t byte);
    void decode_string_escape(std::uint8_t byte, DecodedKeys& keys);
    void begin_control(std::uint8_t introducer);
    void add_parameter_byte(std::uint8_t byte);
    void begin_utf8(std::uint8_t lead, bool after_escape);
    void abandon(std::uint8_t byte, DecodedKeys& keys);

    State state_ = State::ground;
    Sequence sequence_;
    Utf8Character utf8_;
    TerminalString string_;
    std::optional<SingleByteCodes> single_byte_;
    std::uint8_t mouse_bytes_left_ = 0;
    bool awaiting_report_ = false;
    std::optional<CursorReport> report_;
};

} // namespace console::platform
