// The level: what is spawned in which order, and where the containers go, with the containers'
// own spin draws interleaved with the layout's offset draws.
#include "core/Level.h"
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

/// Records the layout; draws a container's spin the way the container itself does.
class RecordingBuilder : public LevelBuilder {
public:
    explicit RecordingBuilder(RandomGenerator& random) : random(random) {}

    void spawnShip() override { kinds.push_back("ship"); }
    void spawnStation() override { kinds.push_back("station"); }
    void spawnField(const glm::vec3& position, const glm::quat&, const glm::vec3& scale) override {
        kinds.push_back("field");
        fieldPositions.push_back(position);
        fieldScales.push_back(scale);
    }
    void spawnContainer(const glm::vec3& position) override {
        kinds.push_back("container");
        containerPositions.push_back(position);
        spins.push_back(random.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f)));
    }

    RandomGenerator& random;
    std::vector<std::string> kinds;
    std::vector<glm::vec3> fieldPositions, fieldScales, containerPositions, spins;
};

/// The n-th draw (from 0) of the default-seeded Mersenne Twister, mapped into [lower, upper).
float referenceDraw(size_t n, float lower, float upper) {
    std::mt19937 generator;
    generator.discard(n);
    return static_cast<float>(generator()) / 4294967296.0f * (upper - lower) + lower;
}

/// Container i (from 2 on): its offset follows the first container's spin and, for each earlier
/// container, an offset and a spin: three draws each.
glm::vec3 referenceContainerPosition(int i) {
    const size_t first = 3 + static_cast<size_t>(i - 2) * 6;
    return glm::vec3(6.0f * static_cast<float>(i), 5.0f, 0.0f) +
           glm::vec3(referenceDraw(first, -2, 2), referenceDraw(first + 1, -5, 5), referenceDraw(first + 2, -0.5f, 0.5f));
}

class LevelLayoutTest : public testing::Test {
protected:
    void SetUp() override { layOutLevel(builder, random); }
    RandomGenerator random;
    RecordingBuilder builder{random};
};

TEST_F(LevelLayoutTest, SpawnsTwentySevenEntitiesInOrder) {
    std::vector<std::string> expected = {"ship", "station", "field", "field"};
    expected.insert(expected.end(), 23, "container");
    EXPECT_EQ(builder.kinds, expected);
    EXPECT_EQ(builder.fieldPositions, (std::vector<glm::vec3>{{40, 0, -10}, {40, 0, 10}}));
    EXPECT_EQ(builder.fieldScales, (std::vector<glm::vec3>{{50, 2, 10}, {50, 2, 10}}));
}

TEST_F(LevelLayoutTest, FirstContainerSitsExactlyAtItsPlaceAndSpinsWithTheFirstDraws) {
    EXPECT_EQ(builder.containerPositions.at(0), glm::vec3(10, 0, 2));
    EXPECT_NEAR(builder.spins.at(0).x, 0.81472f, 1e-5f);
    EXPECT_NEAR(builder.spins.at(0).y, 0.13548f, 1e-5f);
    EXPECT_NEAR(builder.spins.at(0).z, 0.90579f, 1e-5f);
}

class ContainerPositionTest : public LevelLayoutTest, public testing::WithParamInterface<int> {};

TEST_P(ContainerPositionTest, MatchesTheInterleavedDraws) {
    const int i = GetParam();
    const glm::vec3 expected = referenceContainerPosition(i);
    const glm::vec3 actual = builder.containerPositions.at(static_cast<size_t>(i - 1));
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerPositionTest, testing::Values(2, 3, 12),
                         [](const testing::TestParamInfo<int>& info) { return "Container" + std::to_string(info.param); });

TEST_F(LevelLayoutTest, ContainersStayAlongTheCourse) {
    for (const glm::vec3& position : builder.containerPositions) {
        EXPECT_GE(position.x, 10.0f);
        EXPECT_LE(position.x, 140.0f);
        EXPECT_GE(position.y, 0.0f);
        EXPECT_LE(position.y, 10.0f);
        EXPECT_LE(std::abs(position.z), 2.0f);
    }
}

TEST(LevelLayout, TwoRunsGiveTheSameLevel) {
    RandomGenerator firstRandom, secondRandom;
    RecordingBuilder first(firstRandom), second(secondRandom);
    layOutLevel(first, firstRandom);
    layOutLevel(second, secondRandom);
    EXPECT_EQ(first.containerPositions, second.containerPositions);
    EXPECT_EQ(first.spins, second.spins);
}

}  // namespace
