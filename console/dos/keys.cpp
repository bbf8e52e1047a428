// Keys as DOS's character services give them, and the BIOS's look at its
// keyboard buffer.
#include "console/console.hpp"

namespace console {

namespace {

// A DOS input request: the key comes back in AL.
std::uint8_t dos_input(std::uint16_t ax) {
    asm volatile("int $0x21" : "+a"(ax) : : "cc", "memory");
    return static_cast<std::uint8_t>(ax);
}

} // namespace

std::uint8_t read_key() {
    return dos_input(0x0700); // 07h: no echo, no break test
}

std::uint8_t read_key_flushed() {
    return dos_input(0x0C07); // 0Ch: empty the keys typed ahead, then 07h
}

std::uint8_t read_key_echo() {
    return dos_input(0x0100); // 01h: echoed, and a Ctrl-C breaks
}

bool key_waiting() {
    // 16h 01h clears ZF while a key waits in the BIOS's buffer. It tests for
    // no break (21h 0Bh would), and so sees keys typed, not redirected ones.
    std::uint16_t ax = 0x0100;
    bool waiting = false;
    asm volatile("int $0x16" : "+a"(ax), "=@ccnz"(waiting) : : "memory");
    return waiting;
}

} // namespace console
