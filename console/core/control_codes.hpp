// The control characters the teletype, the keyboard and the terminal give
// a meaning to, named once.
#pragma once

#include <cstdint>

namespace console::platform::control {

inline constexpr std::uint8_t ctrl_c = 3;
inline constexpr std::uint8_t bell = 7;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t line_feed = 10;
inline constexpr std::uint8_t carriage_return = 13;
inline constexpr std::uint8_t escape = 0x1B;
inline constexpr std::uint8_t del = 0x7F;

inline constexpr std::uint8_t tab_stop = 8; // the teletype's tabs stand every 8 columns

} // namespace console::platform::control
