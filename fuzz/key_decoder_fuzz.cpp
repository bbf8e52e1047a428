// Feeds arbitrary terminal bytes to the key decoder and checks what must
// hold for any input: no overflow, no half an extended key, no state left
// behind after a timeout, and a decoder that is idle really is.
#include "core/key_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace {

using console::platform::DecodedKeys;
using console::platform::KeyDecoder;

// FFh stands for a pause (no byte in time). As a terminal byte it would only
// be dropped, as FEh still is.
constexpr std::uint8_t pause = 0xFF;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Every 0 is followed by its scan code in the same step; scan codes are never 0.
void check_extended_keys_whole(const DecodedKeys& keys) {
    require(keys.count <= keys.codes.size());
    for (std::size_t i = 0; i < keys.count; ++i) {
        if (keys.codes[i] == 0) {
            require(i + 1 < keys.count && keys.codes[i + 1] != 0);
            ++i;
        }
    }
}

void require_codes(const DecodedKeys& keys, std::initializer_list<std::uint8_t> expected) {
    require(keys.count == expected.size());
    std::size_t i = 0;
    for (const std::uint8_t code : expected) {
        require(keys.codes[i++] == code);
    }
}

// An idle decoder takes a letter as itself.
void check_idle(const KeyDecoder& decoder) {
    if (!decoder.waiting()) {
        KeyDecoder probe = decoder;
        require_codes(probe.feed('a'), {'a'});
        require(!probe.waiting());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < size; ++i) {
        const bool paused = data[i] == pause;
        const DecodedKeys keys = paused ? decoder.timeout() : decoder.feed(data[i]);
        check_extended_keys_whole(keys);
        if (paused) {
            require(!decoder.waiting());
        }
        check_idle(decoder);
    }

    // Whatever came before, a pause brings back the start.
    check_extended_keys_whole(decoder.timeout());
    require(!decoder.waiting());
    decoder.feed(0x1B);
    decoder.feed('[');
    require_codes(decoder.feed('A'), {0, 0x48});
    return 0;
}
