#pragma once
// What the benchmarks print of a series of times, and how they time a step in this process.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace tl::bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// The middle of an even count is the mean of its two middle values.
inline Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.back()};
}

inline double MillisecondsOf(const std::function<void()>& step)
{
    const auto t0 = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace tl::bench
