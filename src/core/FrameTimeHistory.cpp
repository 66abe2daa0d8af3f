/*
 * Writes frames round a fixed ring, overwriting the oldest once full, and reads them back by age.
 */
#include "core/FrameTimeHistory.h"

void FrameTimeHistory::add(double now, double milliseconds) {
    ring[next] = {now, milliseconds};
    next = (next + 1) % kCapacity;
    if (count < kCapacity) {
        ++count;
    }
}

std::vector<FrameSample> FrameTimeHistory::recent(double now) const {
    std::vector<FrameSample> frames;
    frames.reserve(count);
    // Adding the capacity first keeps the unsigned difference from wrapping: next 3 and count 3
    // give slot 0.
    const size_t oldest = (next + kCapacity - count) % kCapacity;
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = ring[(oldest + i) % kCapacity];
        const double ago = now - entry.end;
        if (ago < window) {
            frames.push_back({ago, entry.milliseconds});
        }
    }
    return frames;
}
