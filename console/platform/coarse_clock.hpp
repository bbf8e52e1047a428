// A cheap monotonic clock for pacing: read without a system call (vDSO),
// with a resolution of a few milliseconds, which is all pacing needs.
#pragma once

#include <cstdint>
#include <ctime>

namespace console::platform {

inline std::int64_t coarse_now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace console::platform
