// Each program's example run: the keys that take it from start to end, and
// the built executable that runs it on the host.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>

#include "average.hpp"
#include "complement.hpp"
#include "fibonacci.hpp"
#include "marquee.hpp"
#include "pairsum.hpp"
#include "trail.hpp"

namespace faults {

struct ExampleRun {
    std::string_view name;
    void (*program)();
    std::string_view executable;
    std::string_view keys;
    // marquee never ends of itself: an interrupt ends its run after so many bytes.
    std::optional<std::size_t> break_after_writes;
    int return_code = 0;
};

inline constexpr int break_return_code = 130;

inline const std::array<ExampleRun, 6> example_runs{{
    {"trail", trail::run, TRAIL_PATH, "ddwwzx"},
    {"marquee", marquee::run, MARQUEE_PATH, "b", 40, break_return_code},
    {"average", average::run, AVERAGE_PATH, "75409963584781905266x"},
    {"pairsum", pairsum::run, PAIRSUM_PATH, "212a34ax"},
    {"complement", complement::run, COMPLEMENT_PATH, "20599x"},
    {"fibonacci", fibonacci::run, FIBONACCI_PATH, "8x"},
}};

inline void PrintTo(const ExampleRun& run, std::ostream* out) {
    *out << run.name;
}

} // namespace faults
