// The level: what is spawned in which order, and where the containers go and how they spin, as
// the layout draws both from the game's random generator.
#include "world/Level.h"
#include "core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Records what the layout asks for.
class RecordingBuilder : public LevelBuilder {
public:
    void spawnShip() override { kinds.push_back("ship"); }
    void spawnStation() override { kinds.push_back("station"); }
    void spawnField(const glm::vec3& position, const glm::quat&, const glm::vec3& scale) override {
        kinds.push_back("field");
        fieldPositions.push_back(position);
        fieldScales.push_back(scale);
    }
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override {
        kinds.push_back("container");
        containerPositions.push_back(position);
        spins.push_back(spin);
    }

    std::vector<std::string> kinds;
    std::vector<glm::vec3> fieldPositions, fieldScales, containerPositions, spins;
};

class LevelLayoutTest : public testing::Test {
protected:
    void SetUp() override { layOutLevel(builder, random); }
    RandomGenerator random;
    RecordingBuilder builder;
};

TEST_F(LevelLayoutTest, SpawnsTwentySevenEntitiesInOrder) {
    std::vector<std::string> expected = {"ship", "station", "field", "field"};
    expected.insert(expected.end(), 23, "container");
    EXPECT_EQ(builder.kinds, expected);
    EXPECT_EQ(builder.fieldPositions, (std::vector<glm::vec3>{{40, 0, -10}, {40, 0, 10}}));
    EXPECT_EQ(builder.fieldScales, (std::vector<glm::vec3>{{50, 2, 10}, {50, 2, 10}}));
}

struct ContainerCase {
    const char* name;
    int number;  ///< from 1, in spawn order
    glm::vec3 position;
    glm::vec3 spin;
};

class Container : public LevelLayoutTest, public testing::WithParamInterface<ContainerCase> {};

TEST_P(Container, SitsAndSpinsAsTheDrawsInLayoutOrderGive) {
    const ContainerCase& expected = GetParam();
    const size_t at = static_cast<size_t>(expected.number - 1);
    ASSERT_LT(at, builder.containerPositions.size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(builder.containerPositions[at][axis], expected.position[axis], 1e-4f) << "position, axis " << axis;
        EXPECT_NEAR(builder.spins[at][axis], expected.spin[axis], 1e-5f) << "spin, axis " << axis;
    }
}

// Reference values: the default-seeded 32-bit Mersenne Twister's outputs u0, u1, ... (an
// implementation of the published algorithm, not the game's), each mapped to
// u / 2^32 * (upper - lower) + lower. The draws go: the first container's spin (u0..u2), then per
// later container its offset from (6 i, 5, 0) within (±2, ±5, ±0.5) and its spin within [0, 1).
INSTANTIATE_TEST_SUITE_P(
    Level, Container,
    testing::Values(ContainerCase{"FirstAtItsFixedPlace", 1, {10, 0, 2}, {0.81472f, 0.13548f, 0.90579f}},
                    ContainerCase{"Second", 2, {13.34003f, 1.26987f, 0.46887f}, {0.91338f, 0.22103f, 0.63236f}},
                    ContainerCase{"Third", 3, {17.23267f, 0.97540f, 0.04722f}, {0.27850f, 0.18838f, 0.54688f}},
                    ContainerCase{"Twelfth", 12, {71.26620f, 2.76923f, 0.37243f}, {0.04617f, 0.14911f, 0.09713f}},
                    ContainerCase{"Last", 23, {137.69266f, 9.59291f, 0.08096f}, {0.54722f, 0.15806f, 0.13862f}}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return info.param.name; });

TEST_F(LevelLayoutTest, ContainersStayAlongTheCourse) {
    for (const glm::vec3& position : builder.containerPositions) {
        EXPECT_GE(position.x, 10.0f);
        EXPECT_LE(position.x, 140.0f);
        EXPECT_GE(position.y, 0.0f);
        EXPECT_LE(position.y, 10.0f);
        EXPECT_LE(std::abs(position.z), 2.0f);
    }
}

}  // namespace
