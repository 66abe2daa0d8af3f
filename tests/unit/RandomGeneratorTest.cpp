/*
 * Checks that a fresh RandomGenerator gives known first values, keeps each component within its
 * own bounds and repeats the same sequence in a second instance.
 */
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomGenerator, FirstDrawsMatchTheDefaultSeed) {
    RandomGenerator random;
    // With bounds 0 and 1 the scaling changes nothing, so these numbers depend on the seed and on
    // the order in which the components are drawn.
    const glm::vec3 first = random.randomVec3({0, 0, 0}, {1, 1, 1});
    EXPECT_NEAR(first.x, 0.8147237f, 1e-6);
    EXPECT_NEAR(first.y, 0.1354770f, 1e-6);
    EXPECT_NEAR(first.z, 0.9057919f, 1e-6);
}

TEST(RandomGenerator, ScalesIntoEachComponentsBounds) {
    RandomGenerator random;
    const glm::vec3 lower(-2, -5, -0.5f), upper(2, 5, 0.5f);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 v = random.randomVec3(lower, upper);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(v[c], lower[c]);
            EXPECT_LE(v[c], upper[c]);
        }
    }
}

TEST(RandomGenerator, TwoGeneratorsDrawTheSameSequence) {
    RandomGenerator a, b;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.randomVec3({0, 0, 0}, {1, 1, 1}), b.randomVec3({0, 0, 0}, {1, 1, 1}));
    }
}

}  // namespace
