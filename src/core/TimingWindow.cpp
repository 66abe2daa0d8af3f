/*
 * Keeps timing samples in two ways at once: a deque of recent ones, pruned on each add, and
 * running totals that are never pruned, so the run's mean needs no stored samples. Queries filter
 * the deque again by their own time, which may be later than the last add. A free function turns a
 * list of frame times into a low-frame-rate figure.
 */
#include "core/TimingWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

void TimingWindow::add(double now, std::optional<double> value) {
    recent.emplace_back(now, value);
    while (!recent.empty() && !inWindow(recent.front().first, now)) {
        recent.pop_front();
    }
    if (value) {
        runSum += *value;
        ++runValid;
    } else {
        ++runMissing;
    }
}

std::optional<double> TimingWindow::average(double now) const {
    double sum = 0.0;
    size_t count = 0;
    for (const auto& [time, value] : recent) {
        if (value && inWindow(time, now)) {
            sum += *value;
            ++count;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / static_cast<double>(count);
}

size_t TimingWindow::missing(double now) const {
    return static_cast<size_t>(std::count_if(recent.begin(), recent.end(), [&](const auto& sample) {
        return !sample.second && inWindow(sample.first, now);
    }));
}

std::optional<double> TimingWindow::runAverage() const {
    if (runValid == 0) {
        return std::nullopt;
    }
    return runSum / static_cast<double>(runValid);
}

double lowFramesPerSecond(std::vector<double> frameMilliseconds, double share) {
    if (frameMilliseconds.empty()) {
        return 0.0;
    }
    // Rounded up and at least 1: a share of 0.01 of 250 frames takes ceil(2.5) = 3. The 1e-9 stops
    // a product a rounding error above a whole number from adding a frame. `share` must not exceed
    // 1, or the range would pass the end.
    const size_t count = std::max<size_t>(
        1, static_cast<size_t>(std::ceil(share * static_cast<double>(frameMilliseconds.size()) - 1e-9)));
    std::partial_sort(frameMilliseconds.begin(), frameMilliseconds.begin() + static_cast<std::ptrdiff_t>(count),
                      frameMilliseconds.end(), std::greater<double>());
    const double slowest =
        std::accumulate(frameMilliseconds.begin(), frameMilliseconds.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
    const double mean = slowest / static_cast<double>(count);
    return mean > 0.0 ? 1000.0 / mean : 0.0;
}
