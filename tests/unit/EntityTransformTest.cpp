// The two ways entities build their transform, and the model matrix T × R × S from both levels.
#include "entities/EntityTransform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

void expectNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual[column][row], expected[column][row], 1e-5f) << "column " << column << " row " << row;
        }
    }
}

TEST(EntityTransform, FactoriesFillTheOtherFieldsWithIdentity) {
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

    const EntityTransform local = EntityTransform::fromLocal({1, 2, 3}, turn, glm::vec3(0.4f));
    EXPECT_EQ(local.local.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(local.local.rotation, turn);
    EXPECT_EQ(local.local.scale, glm::vec3(0.4f));
    EXPECT_EQ(local.pose.position, glm::vec3(0.0f));
    EXPECT_EQ(local.pose.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(local.pose.scale, glm::vec3(1.0f));

    const EntityTransform placed = EntityTransform::fromLocalRotationAndPosePosition(turn, {70, -5, 0});
    EXPECT_EQ(placed.local.position, glm::vec3(0.0f));
    EXPECT_EQ(placed.local.rotation, turn);
    EXPECT_EQ(placed.local.scale, glm::vec3(1.0f));
    EXPECT_EQ(placed.pose.position, glm::vec3(70, -5, 0));
    EXPECT_EQ(placed.pose.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed.pose.scale, glm::vec3(1.0f));
}

TEST(EntityTransform, IdentityGivesTheIdentityMatrix) { expectNear(modelMatrix(EntityTransform{}), glm::mat4(1.0f)); }

TEST(EntityTransform, ModelMatrixAddsPositionsAndMultipliesRotationsAndScales) {
    EntityTransform transform;
    transform.local = {{1, 0, 0}, glm::angleAxis(0.3f, glm::vec3(1, 0, 0)), {0.5f, 2, 1}};
    transform.pose = {{0, 2, -1}, glm::angleAxis(1.2f, glm::vec3(0, 0, 1)), {2, 2, 3}};

    // Scale first, then the local rotation, then the pose's, then the summed translation.
    const glm::vec3 p(0.7f, -0.2f, 1.5f);
    const glm::vec3 scaled = p * transform.pose.scale * transform.local.scale;
    const glm::vec3 expected = transform.pose.rotation * (transform.local.rotation * scaled) + glm::vec3(1, 2, -1);
    const glm::vec3 actual = glm::vec3(modelMatrix(transform) * glm::vec4(p, 1.0f));
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-5f);
}

}  // namespace
