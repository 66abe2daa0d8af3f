// The picture measure of the benchmark: SSIM on known pairs, with expected values worked out from
// the index's definition rather than from the tool.
#include "Ssim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr int kSize = 64;
constexpr double kC1 = (0.01 * 255.0) * (0.01 * 255.0);
constexpr double kC2 = (0.03 * 255.0) * (0.03 * 255.0);

LumaImage constant(float value) {
    return LumaImage{kSize, kSize, std::vector<float>(kSize * kSize, value)};
}

/// Independent values spread evenly over [low, high].
LumaImage uniformNoise(unsigned seed, float low, float high) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> spread(low, high);
    LumaImage image = constant(0.0f);
    for (float& value : image.values) {
        value = spread(random);
    }
    return image;
}

double whole(const LumaImage& a, const LumaImage& b) { return meanSsim(a, b, 0, a.height).value(); }

TEST(Ssim, IdenticalPicturesScoreOne) {
    const LumaImage picture = uniformNoise(1, 0.0f, 255.0f);
    EXPECT_NEAR(whole(picture, picture), 1.0, 1e-9);
}

// Flat pictures have no variance: only the luminance term is left, (2 μx μy + C1) / (μx² + μy² + C1).
TEST(Ssim, FlatPicturesScoreTheirLuminanceTerm) {
    const double expected = (2.0 * 100.0 * 150.0 + kC1) / (100.0 * 100.0 + 150.0 * 150.0 + kC1);
    EXPECT_NEAR(whole(constant(100.0f), constant(150.0f)), expected, 1e-6);
}

// y = x + independent noise of variance σn², with x of variance σx² and equal means: the structure
// terms give about (2 σx² + C2) / (2 σx² + σn² + C2).
TEST(Ssim, AddedNoiseLowersTheScoreAsTheVariancesSay) {
    const LumaImage x = uniformNoise(2, 50.0f, 205.0f);  // σx² = 155² / 12
    const LumaImage noise = uniformNoise(3, -25.0f, 25.0f);  // σn² = 25² / 3
    LumaImage y = x;
    for (size_t i = 0; i < y.values.size(); ++i) {
        y.values[i] += noise.values[i];
    }
    const double vx = 155.0 * 155.0 / 12.0;
    const double vn = 25.0 * 25.0 / 3.0;
    EXPECT_NEAR(whole(x, y), (2.0 * vx + kC2) / (2.0 * vx + vn + kC2), 0.02);
}

// Independent noise has no structure in common: a pixel's shift, or another draw, scores about 0.
TEST(Ssim, ShiftedOrUnrelatedNoiseScoresAboutZero) {
    const LumaImage x = uniformNoise(4, 0.0f, 255.0f);
    LumaImage shifted = x;
    for (int row = 0; row < kSize; ++row) {
        for (int column = 1; column < kSize; ++column) {
            shifted.values[row * kSize + column] = x.values[row * kSize + column - 1];
        }
    }
    EXPECT_NEAR(whole(x, shifted), 0.0, 0.05);
    EXPECT_NEAR(whole(x, uniformNoise(5, 0.0f, 255.0f)), 0.0, 0.05);
}

// A smooth picture shifted by one pixel stays much alike: for a sine of period P along x, the
// covariance over the variance is cos(2π / P), about 0.98 for P = 32.
TEST(Ssim, ASmoothPictureShiftedByAPixelStaysAlike) {
    LumaImage x = constant(0.0f);
    LumaImage shifted = constant(0.0f);
    const double twoPi = 2.0 * std::acos(-1.0);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            x.values[row * kSize + column] = static_cast<float>(128.0 + 100.0 * std::sin(twoPi * column / 32.0));
            shifted.values[row * kSize + column] =
                static_cast<float>(128.0 + 100.0 * std::sin(twoPi * (column - 1) / 32.0));
        }
    }
    const double score = whole(x, shifted);
    EXPECT_GT(score, 0.9);
    EXPECT_LT(score, 0.999);
}

// Rows left out (the HUD's) do not count, however different they are.
TEST(Ssim, RowsLeftOutDoNotCount) {
    const LumaImage x = uniformNoise(6, 0.0f, 255.0f);
    LumaImage y = x;
    for (int i = 0; i < 16 * kSize; ++i) {
        y.values[i] = 255.0f - y.values[i];  // the top 16 rows inverted
    }
    EXPECT_NEAR(meanSsim(x, y, 16, kSize).value(), 1.0, 1e-9);
    EXPECT_LT(meanSsim(x, y, 0, kSize).value(), 0.9);
    EXPECT_LT(meanSsim(x, y, 6, kSize).value(), 1.0) << "a window reaching into row 15 sees the change";
}

TEST(Ssim, PicturesOfDifferentSizesOrTooFewRowsHaveNoScore) {
    const LumaImage x = constant(10.0f);
    const LumaImage narrow{kSize - 1, kSize, std::vector<float>((kSize - 1) * kSize, 10.0f)};
    EXPECT_FALSE(meanSsim(x, narrow, 0, kSize).has_value());
    EXPECT_FALSE(meanSsim(x, x, 0, 10).has_value()) << "10 rows hold no 11-row window";
    EXPECT_FALSE(meanSsim(x, x, 0, kSize + 1).has_value());
}

TEST(Ssim, LumaWeighsGreenMost) {
    const uint8_t pixels[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0};  // red, green, blue
    const LumaImage luma = lumaOf(pixels, 3, 1, 4);
    EXPECT_NEAR(luma.values[0], 0.299f * 255.0f, 1e-3);
    EXPECT_NEAR(luma.values[1], 0.587f * 255.0f, 1e-3);
    EXPECT_NEAR(luma.values[2], 0.114f * 255.0f, 1e-3);
}

}  // namespace
