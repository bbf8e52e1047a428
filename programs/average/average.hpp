// Ten two-digit numbers from 40 to 99, each shown in hexadecimal, octal and
// binary on its own line, then their average with one decimal digit.
#pragma once

namespace average {

// Takes the ten entries, writes the average and ends once a key is pressed.
[[noreturn]] void run();

} // namespace average
