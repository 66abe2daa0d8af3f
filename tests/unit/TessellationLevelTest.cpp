// The ship's tessellation level follows the scene's render scale: the chosen level times the
// scale, rounded up, never below 1 and never above the chosen level.
#include "passes/TessellationLevel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LevelCase {
    uint8_t chosen;
    float renderScale;
    int expected;
};

TEST(TessellationLevel, ScalesWithTheSceneAndRoundsUp) {
    const LevelCase cases[] = {
        {3, 1.0f, 3},     // full resolution: the level as chosen
        {3, 0.6f, 2},     // 1.8
        {3, 0.45f, 2},    // 1.35: rounded up, never coarser on screen than at full resolution
        {3, 1.0f / 3.0f, 1},
        {3, 2.0f / 3.0f, 2},  // exactly 2, not pushed to 3 by rounding
        {3, 0.3f, 1},     // 0.9
        {3, 0.25f, 1},
        {7, 0.5f, 4},     // 3.5
        {5, 0.4f, 2},
        {1, 0.25f, 1},    // never below 1
        {0, 1.0f, 1},     // a level of 0 would draw nothing
        {0, 0.5f, 1},
        {3, 2.0f, 3},     // never above the chosen level
        {3, 0.0f, 1},
        {3, -1.0f, 1},
        {3, std::numeric_limits<float>::quiet_NaN(), 3},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(tessellationLevelAtScale(c.chosen, c.renderScale), c.expected)
            << "level " << int(c.chosen) << " at scale " << c.renderScale;
    }
}

}  // namespace
