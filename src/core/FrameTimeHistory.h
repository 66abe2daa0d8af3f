// The last few seconds of frame durations, for the timing overlay's graph. A ring of fixed size:
// a long run keeps no more than that, and above about 680 frames a second the ring holds less
// than the window.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

/// One frame, as the graph places it.
struct FrameSample {
    double secondsAgo = 0.0;    ///< from the frame's end to the time asked about
    double milliseconds = 0.0;  ///< the frame's duration
};

class FrameTimeHistory {
public:
    static constexpr size_t kCapacity = 2048;

    /// Keeps the frames that ended within `windowSeconds` before the time asked about.
    explicit FrameTimeHistory(double windowSeconds = 3.0) : window(windowSeconds) {}

    /// A frame that ended at `now` (seconds, never decreasing) after `milliseconds`.
    void add(double now, double milliseconds);
    /// The frames that ended within the window before `now`, oldest first.
    std::vector<FrameSample> recent(double now) const;
    double windowSeconds() const { return window; }

private:
    struct Entry {
        double end;
        double milliseconds;
    };

    double window;
    std::array<Entry, kCapacity> ring{};
    size_t next = 0;   ///< where the next frame goes
    size_t count = 0;  ///< frames held, up to the capacity
};
