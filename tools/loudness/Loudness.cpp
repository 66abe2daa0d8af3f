/*
 * Measures loudness as the root mean square of interleaved samples. The window levels from
 * envelope feed both firstSound and onsets, which turn a window's index back into seconds, while
 * rmsOf reads one channel over a time range directly. A mix without channels or a rate yields no
 * levels and an RMS of 0.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

double Mix::seconds() const {
    return channels > 0 && rate > 0 ? static_cast<double>(samples.size() / channels) / rate : 0.0;
}

double rmsOf(const Mix& mix, int channel, double from, double to) {
    if (mix.channels <= 0 || channel < 0 || channel >= mix.channels || mix.rate <= 0) {
        return 0.0;
    }
    const size_t frames = mix.samples.size() / static_cast<size_t>(mix.channels);
    const auto frameAt = [&](double seconds) {
        // Clamped before the cast, since a negative double has no defined size_t value; times
        // outside the mix land on its ends.
        return static_cast<size_t>(std::clamp(seconds * mix.rate, 0.0, static_cast<double>(frames)));
    };
    const size_t begin = frameAt(from);
    const size_t end = frameAt(to);
    if (end <= begin) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t frame = begin; frame < end; ++frame) {
        const double value = mix.samples[frame * mix.channels + channel];
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(end - begin));
}

std::vector<double> envelope(const Mix& mix, double windowSeconds) {
    std::vector<double> levels;
    if (mix.channels <= 0 || mix.rate <= 0 || windowSeconds <= 0.0) {
        return levels;
    }
    const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * mix.rate));
    const size_t frames = mix.samples.size() / static_cast<size_t>(mix.channels);
    // Only whole windows count: 1000 frames with a window of 441 give levels starting at 0 and
    // 441, and the last 118 frames are left out.
    for (size_t start = 0; start + window <= frames; start += window) {
        double sum = 0.0;
        for (size_t i = start * mix.channels; i < (start + window) * mix.channels; ++i) {
            sum += static_cast<double>(mix.samples[i]) * mix.samples[i];
        }
        levels.push_back(std::sqrt(sum / static_cast<double>(window * mix.channels)));
    }
    return levels;
}

double firstSound(const Mix& mix, double windowSeconds, double floor) {
    const std::vector<double> levels = envelope(mix, windowSeconds);
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] > floor) {
            return static_cast<double>(i) * windowSeconds;
        }
    }
    return -1.0;
}

std::vector<double> onsets(const Mix& mix, double windowSeconds, double rise, double floor, int lookbackWindows,
                           int holdWindows) {
    const std::vector<double> levels = envelope(mix, windowSeconds);
    std::vector<double> found;
    const auto lookback = static_cast<size_t>(std::max(1, lookbackWindows));
    size_t heldUntil = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i < heldUntil || levels[i] <= floor) {
            continue;
        }
        const size_t from = i >= lookback ? i - lookback : 0;
        double before = 0.0;
        for (size_t j = from; j < i; ++j) {
            before += levels[j];
        }
        // The first window has nothing before it and compares against 0, as does one after pure
        // silence, so being above the floor is enough.
        before = i > from ? before / static_cast<double>(i - from) : 0.0;
        if (levels[i] >= rise * before) {
            found.push_back(static_cast<double>(i) * windowSeconds);
            // An onset at window 20 with a hold of 5 gives 26, so windows 21 to 25 are passed
            // over; their levels still count in later means.
            heldUntil = i + 1 + static_cast<size_t>(std::max(0, holdWindows));
        }
    }
    return found;
}
