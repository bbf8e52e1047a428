// What marquee writes to a redirected standard output: the mark's column
// after every step, two digits each, 39 down to 01 and then 79 down to 01
// round after round.
#pragma once

#include <cstddef>
#include <string>

namespace marquee_testing {

inline std::string column_stream(std::size_t steps) {
    std::string stream;
    int column = 39;
    for (std::size_t step = 0; step < steps; ++step) {
        stream += static_cast<char>('0' + column / 10);
        stream += static_cast<char>('0' + column % 10);
        column = column == 1 ? 79 : column - 1;
    }
    return stream;
}

} // namespace marquee_testing
