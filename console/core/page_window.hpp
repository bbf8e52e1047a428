// A host that shows fewer rows or columns than the page shows a window of
// it that holds the cursor's row and column.
#pragma once

#include <algorithm>

namespace console::platform {

// The first of count cells shown from so that cell at stays in a window of
// shown cells, moving from first only as far as it must.
inline int follow(int at, int first, int shown, int count) {
    at = std::min(at, count - 1);
    if (at < first) {
        return at;
    }
    if (at >= first + shown) {
        return at - shown + 1;
    }
    return std::min(first, count - shown);
}

} // namespace console::platform
