// The ten cells where the game puts its obstacles, as the tests expect them.
#pragma once

#include <array>

namespace trail_test {

struct Cell {
    int row;
    int column;
};

inline constexpr std::array<Cell, 10> obstacles{{
    {0, 0},
    {24, 79},
    {0, 79},
    {24, 0},
    {1, 25},
    {2, 13},
    {19, 66},
    {9, 74},
    {21, 15},
    {10, 5},
}};

} // namespace trail_test
