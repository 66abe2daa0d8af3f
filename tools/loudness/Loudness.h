// How loud a recorded mix is, and when its sounds begin: the window-by-window RMS of each channel,
// and the onsets, where a window is far louder than what came just before it. For the tests that
// listen to the game through the mix OpenAL writes to a file.
#pragma once

#include <vector>

/// Interleaved samples of `channels` channels at `rate` frames a second, from -1 to 1.
struct Mix {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    double seconds() const;
};

/// The RMS of channel `channel` over [`from`, `to`) seconds (clipped to the mix), 0 for no frames.
double rmsOf(const Mix& mix, int channel, double from, double to);

/// The RMS over all channels of each window of `windowSeconds`, from the start.
std::vector<double> envelope(const Mix& mix, double windowSeconds);

/// The start of the first window louder than `floor` (RMS); a negative number when none is.
double firstSound(const Mix& mix, double windowSeconds, double floor);

/// The starts of the windows (of `windowSeconds`) whose RMS is at least `rise` times the mean of
/// the `lookbackWindows` before them and above `floor`; after each, `holdWindows` windows are not
/// onsets of their own (the same sound still rising).
std::vector<double> onsets(const Mix& mix, double windowSeconds, double rise, double floor, int lookbackWindows = 10,
                           int holdWindows = 5);
