/*
 * Passes each terminal byte through as one key code, keeping no state between calls.
 */
#include "key_decoder.hpp"

namespace console::platform {

DecodedKeys KeyDecoder::feed(std::uint8_t byte) {
    DecodedKeys keys;
    keys.push(byte);
    return keys;
}

bool KeyDecoder::waiting() const { return false; }

DecodedKeys KeyDecoder::timeout() { return {}; }

} // namespace console::platform
