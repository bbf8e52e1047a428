// What a wait for input brought, as every host's keyboard reports it.
#pragma once

#include <cstdint>

namespace console::platform {

enum class Fill : std::uint8_t {
    arrived,   // input came and was read (perhaps into no whole key yet)
    timed_out, // nothing came in time
    woken,     // a signal arrived
    ended,     // end of input: end of file, or the terminal hung up
};

} // namespace console::platform
