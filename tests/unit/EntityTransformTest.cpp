// The model matrix is translation × pose rotation × local rotation × pose scale × local scale, and
// the normal matrix carries normals through it.
#include "core/EntityTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

const float kQuarterTurn = glm::radians(90.0f);

struct TransformCase {
    std::string name;
    EntityTransform transform;
    glm::vec3 point;     ///< in the model's frame
    glm::vec3 expected;  ///< in the world
};

EntityTransform make(const Transform& local, const Transform& pose) {
    EntityTransform transform;
    transform.local = local;
    transform.pose = pose;
    return transform;
}

const glm::quat kYawLeft = glm::angleAxis(kQuarterTurn, glm::vec3(0, 1, 0));  // +X to -Z
const glm::quat kPitchUp = glm::angleAxis(kQuarterTurn, glm::vec3(1, 0, 0));  // +Y to +Z

class ModelMatrixTest : public testing::TestWithParam<TransformCase> {};

TEST_P(ModelMatrixTest, MapsTheModelPointIntoTheWorld) {
    const TransformCase& c = GetParam();
    const glm::vec3 world = glm::vec3(modelMatrix(c.transform) * glm::vec4(c.point, 1.0f));
    EXPECT_NEAR(world.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(world.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(world.z, c.expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, ModelMatrixTest,
    testing::Values(
        TransformCase{"Identity", EntityTransform{}, {1, 2, 3}, {1, 2, 3}},
        TransformCase{"LocalAndPosePositionsAdd", make({{1, 0, 0}, {}, {1, 1, 1}}, {{0, 5, 0}, {}, {1, 1, 1}}),
                      {0, 0, 0}, {1, 5, 0}},
        TransformCase{"LocalScaleThenLocalRotation", EntityTransform::fromLocal({0, 0, 0}, kYawLeft, {2, 1, 1}),
                      {1, 0, 0}, {0, 0, -2}},
        // The local rotation acts first, then the pose's: +Y pitched to +Z, then yawed to +X.
        TransformCase{"LocalRotationBeforePoseRotation", make({{}, kPitchUp, {1, 1, 1}}, {{}, kYawLeft, {1, 1, 1}}),
                      {0, 1, 0}, {1, 0, 0}},
        // Scales act before both rotations and the translation is never scaled.
        TransformCase{"ScalesBeforeRotationsTranslationUnscaled",
                      make({{0, 0, 1}, kYawLeft, {2, 1, 1}}, {{10, 0, 0}, {}, {1, 3, 1}}), {1, 1, 0},
                      {10, 3, -1}},
        TransformCase{"RotationAndPosePositionFactory",
                      EntityTransform::fromLocalRotationAndPosePosition(kYawLeft, {6, 5, 0}), {1, 0, 0},
                      {6, 5, -1}}),
    [](const testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

TEST(ModelMatrixTest, IdentityTransformsGiveIdentityModelAndNormalMatrices) {
    const glm::mat4 model = modelMatrix(EntityTransform{});
    EXPECT_EQ(model, glm::mat4(1.0f));
    EXPECT_EQ(normalMatrix(model), glm::mat4(1.0f));
}

TEST(ModelMatrixTest, NormalMatrixKeepsNormalsPerpendicularUnderNonUniformScale) {
    // A 45-degree slope in x-y squashed in x: the transformed normal must stay perpendicular to the
    // transformed slope, which the model matrix itself would not do.
    const glm::mat4 model = modelMatrix(EntityTransform::fromLocal({3, 0, 0}, glm::quat(1, 0, 0, 0), {0.25f, 1, 1}));
    const glm::vec3 slope = glm::vec3(model * glm::vec4(1, 1, 0, 0));
    const glm::vec3 normal = glm::vec3(normalMatrix(model) * glm::vec4(1, -1, 0, 0));
    EXPECT_NEAR(glm::dot(slope, normal), 0.0f, 1e-5f);
    EXPECT_GT(std::abs(glm::dot(slope, glm::vec3(model * glm::vec4(1, -1, 0, 0)))), 0.1f);
}

}  // namespace
