// The bookkeeping of one measured figure (a pass's GPU time, a phase of the frame on the CPU):
// its samples of the last second for the overlay, and the whole run's mean for the benchmark.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class TimingWindow {
public:
    /// Averages cover samples taken within `windowSeconds` before the time asked about.
    explicit TimingWindow(double windowSeconds = 1.0) : window(windowSeconds) {}

    /// One sample taken at `now` (seconds, never decreasing); an empty value is a measurement that
    /// failed (a query without a result) and is counted, but not averaged.
    void add(double now, std::optional<double> value);

    /// Mean of the valid samples taken after `now` − window; empty when there is none.
    std::optional<double> average(double now) const;
    /// Failed samples taken after `now` − window.
    size_t missing(double now) const;

    /// Mean of every valid sample since construction; empty when there is none.
    std::optional<double> runAverage() const;
    size_t runSamples() const { return runValid + runMissing; }
    size_t runMissingSamples() const { return runMissing; }

private:
    bool inWindow(double sampleTime, double now) const { return sampleTime > now - window; }

    double window;
    std::deque<std::pair<double, std::optional<double>>> recent;
    double runSum = 0.0;
    size_t runValid = 0;
    size_t runMissing = 0;
};

/// Frames per second of the slowest `share` of the frames (at least one frame): the inverse of
/// their mean duration. `frameMilliseconds` need not be sorted; empty input gives 0.
double lowFramesPerSecond(std::vector<double> frameMilliseconds, double share);
