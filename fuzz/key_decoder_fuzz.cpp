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
using console::platform::PcKey;

// FFh stands for a pause (no byte in time). As a terminal byte it would only
// be dropped, as FEh still is.
constexpr std::uint8_t pause = 0xFF;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Every key is whole: one code that is no 0, or a 0 and a scan code that
// is none; only the key 3 itself is a Ctrl-C.
void check_extended_keys_whole(const DecodedKeys& keys) {
    require(keys.count <= keys.keys.size());
    for (const PcKey& key : keys) {
        require(key.count == 1 || key.count == 2);
        require((key.count == 2) == (key.codes[0] == 0));
        require(key.count == 1 || key.codes[1] != 0);
        require(key.ctrl_c == (key.count == 1 && key.codes[0] == 3));
    }
}

void require_codes(const DecodedKeys& keys, std::initializer_list<std::uint8_t> expected) {
    std::size_t count = 0;
    for (const PcKey& key : keys) {
        for (std::uint8_t i = 0; i < key.count; ++i) {
            require(count < expected.size() && key.codes[i] == expected.begin()[count++]);
        }
    }
    require(count == expected.size());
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
