#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace performance {

// Nearest-rank percentile, p from 0 to 100; samples must not be empty.
inline double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * samples.size()));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

inline double median(std::vector<double> samples) {
    return percentile(std::move(samples), 50);
}

} // namespace performance
