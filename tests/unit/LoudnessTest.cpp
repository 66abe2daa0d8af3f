// The loudness reader the sound tests listen with: RMS by channel and time, the first sound, and
// the onsets of sounds over what plays already.
#include "Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 8000;
constexpr double kPi = 3.14159265358979323846;

/// `seconds` of stereo silence.
Mix silence(double seconds) {
    Mix mix;
    mix.channels = 2;
    mix.rate = kRate;
    mix.samples.assign(static_cast<size_t>(seconds * kRate) * 2, 0.0f);
    return mix;
}

/// Adds a sine of `amplitude` at 440 Hz over [from, to) to the channels asked for.
void addTone(Mix& mix, double from, double to, float amplitude, bool left = true, bool right = true) {
    for (auto frame = static_cast<size_t>(from * kRate); frame < static_cast<size_t>(to * kRate); ++frame) {
        const auto value = static_cast<float>(amplitude * std::sin(2.0 * kPi * 440.0 * frame / kRate));
        if (left) mix.samples[frame * 2] += value;
        if (right) mix.samples[frame * 2 + 1] += value;
    }
}

TEST(Loudness, TheRmsOfASineIsItsAmplitudeOverTheRootOfTwo) {
    Mix mix = silence(2.0);
    addTone(mix, 0.5, 1.5, 0.2f, true, false);
    EXPECT_NEAR(rmsOf(mix, 0, 0.6, 1.4), 0.2 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(rmsOf(mix, 1, 0.6, 1.4), 0.0, 1e-9) << "the right channel holds nothing";
    EXPECT_NEAR(rmsOf(mix, 0, 0.0, 0.5), 0.0, 1e-9);
    EXPECT_NEAR(rmsOf(mix, 0, 0.0, 1.0), 0.2 / std::sqrt(2.0) / std::sqrt(2.0), 2e-3) << "half of it sounds";
    EXPECT_EQ(rmsOf(mix, 0, 1.0, 1.0), 0.0) << "no frames";
    EXPECT_EQ(rmsOf(mix, 2, 0.0, 2.0), 0.0) << "no such channel";
    EXPECT_NEAR(rmsOf(mix, 0, 1.4, 9.0), rmsOf(mix, 0, 1.4, 2.0), 1e-12) << "clipped to the mix";
}

TEST(Loudness, TheFirstSoundIsWhereTheSilenceEnds) {
    Mix mix = silence(2.0);
    EXPECT_LT(firstSound(mix, 0.01, 0.001), 0.0);
    addTone(mix, 0.73, 2.0, 0.05f);
    EXPECT_NEAR(firstSound(mix, 0.01, 0.001), 0.73, 0.011);
}

TEST(Loudness, OnsetsAreSoundsRisingOverWhatPlaysAlready) {
    Mix mix = silence(3.0);
    addTone(mix, 0.0, 3.0, 0.01f);  // a quiet hum all along
    addTone(mix, 0.8, 1.1, 0.3f);   // a hit
    addTone(mix, 2.0, 2.2, 0.3f);   // another
    addTone(mix, 2.6, 3.0, 0.02f);  // the hum a little louder: no onset
    const std::vector<double> found = onsets(mix, 0.01, 4.0, 0.00316);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], 0.0) << "the hum begins out of silence";
    EXPECT_NEAR(found[1], 0.8, 0.011);
    EXPECT_NEAR(found[2], 2.0, 0.011);
}

TEST(Loudness, ASoundGoingOnIsOneOnset) {
    Mix mix = silence(2.0);
    addTone(mix, 0.5, 2.0, 0.3f);
    EXPECT_EQ(onsets(mix, 0.01, 4.0, 0.00316).size(), 1u);
    EXPECT_TRUE(onsets(silence(1.0), 0.01, 4.0, 0.00316).empty());
    EXPECT_TRUE(onsets(Mix{}, 0.01, 4.0, 0.00316).empty());
}

}  // namespace
