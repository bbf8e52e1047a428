// 10,000 keys typed ahead of trail, far more than the key ring holds, with
// its moves spread through them: a serpentine over rows 12-16, columns
// 40-49, clear of the obstacles, then z. The report counts every move.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trail_test {

inline constexpr std::size_t long_paste_keys = 10'000;

inline std::string long_paste() {
    std::string moves;
    for (int row = 12; row <= 16; ++row) {
        moves += std::string(9, row % 2 == 0 ? 'd' : 'a');
        moves += row < 16 ? "s" : "";
    }
    const std::size_t gap = (long_paste_keys - 1) / moves.size() - 1;
    std::string keys;
    for (const char move : moves) {
        keys += move + std::string(gap, 'x');
    }
    return keys + std::string(long_paste_keys - 1 - keys.size(), 'x') + "z";
}

// The report's lines for the moves of long_paste().
inline constexpr std::string_view long_paste_report[] = {
    "Spostamenti a sn.    : 0018", "Spostamenti a dx.    : 0027", "Spostamenti in alto  : 0000",
    "Spostamenti in basso : 0004", "Spostamenti totali   : 0049",
};

} // namespace trail_test
