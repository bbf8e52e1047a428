// The trail game: an invisible head steered over the page with a, d, w and s
// leaves a trail of marks until it leaves the page, enters a mark, or z ends it.
#pragma once

#include <cstdint>

namespace trail {

// Plays one game, writes its report, waits for a key and exits with 0.
[[noreturn]] void run();

// Reads keys until one is a, d, s, w or z and returns it; every other code,
// an extended key's leading 0 included, is dropped without a trace.
std::uint8_t read_command_key();

} // namespace trail
