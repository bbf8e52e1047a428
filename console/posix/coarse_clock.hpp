// A cheap monotonic clock for pacing: read without a system call (vDSO),
// with a resolution of a few milliseconds, which is all pacing needs. Each
// system names its coarse clock its own way; a plain monotonic one serves
// where there is none.
#pragma once

#include <cstdint>
#include <ctime>

namespace console::platform {

#if defined(CLOCK_MONOTONIC_COARSE)
inline constexpr clockid_t coarse_clock = CLOCK_MONOTONIC_COARSE; // Linux
#elif defined(CLOCK_MONOTONIC_FAST)
inline constexpr clockid_t coarse_clock = CLOCK_MONOTONIC_FAST; // FreeBSD
#else
inline constexpr clockid_t coarse_clock = CLOCK_MONOTONIC;
#endif

inline std::int64_t coarse_now_ms() {
    timespec now{};
    clock_gettime(coarse_clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace console::platform
