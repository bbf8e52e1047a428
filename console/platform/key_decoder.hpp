// Terminal bytes to PC key codes.
#pragma once

#include <array>
#include <cstdint>

namespace console::platform {

// Key codes completed by one step of the decoder: an extended key gives 0
// and its scan code, a lone Escape flushed ahead of a new byte adds one more.
struct DecodedKeys {
    std::array<std::uint8_t, 3> codes{};
    std::uint8_t count = 0;

    void push(std::uint8_t code) { codes[count++] = code; }
};

class KeyDecoder {
public:
    // Takes the next byte from the terminal.
    DecodedKeys feed(std::uint8_t byte);

    // True while a sequence has begun and is not complete (a lone ESC, a cut
    // escape sequence or UTF-8 character); the caller then waits a short time
    // for more bytes and calls timeout() if none come.
    [[nodiscard]] bool waiting() const;

    // No byte came in time: a lone ESC is the Escape key, anything else
    // begun is dropped whole.
    DecodedKeys timeout();

private:
    // Implementation state, sized statically.
};

} // namespace console::platform
