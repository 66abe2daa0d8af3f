// The shadow-casting light: its position follows the focus point, and its projection puts every
// caster between the near and the far plane into Vulkan's depth range 0..1.
#include "passes/ShadowLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The scene light's direction as the game starts with it.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.1f, -1.0f, -1.0f));
const ShadowLightFrustum kFrustum;  // near 20, far 200, distance 50

glm::vec3 lightNdc(const glm::mat4& matrix, glm::vec3 world) {
    const glm::vec4 clip = matrix * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

/// A point on the light's axis, `distanceFromLight` in front of the light.
struct AxisPoint {
    const char* name;
    float distanceFromLight;
    float expectedDepth;
};

class ShadowLightDepthTest : public testing::TestWithParam<AxisPoint> {};

TEST_P(ShadowLightDepthTest, MapsDistanceAlongTheLightToVulkanDepth) {
    const glm::vec3 focus(12.0f, 0.0f, 0.0f);
    const glm::mat4 matrix = shadowLightMatrix(kLightDirection, focus, kFrustum);
    const glm::vec3 light = shadowLightPosition(kLightDirection, focus, kFrustum);
    const glm::vec3 ndc = lightNdc(matrix, light + kLightDirection * GetParam().distanceFromLight);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc.z, GetParam().expectedDepth, 1e-4f);
}

// A parallel projection: depth = (distance - near) / (far - near)
INSTANTIATE_TEST_SUITE_P(
    AlongTheAxis, ShadowLightDepthTest,
    testing::Values(AxisPoint{"NearPlaneIsZero", 20.0f, 0.0f},
                    // With a -1..1 projection this caster would land below 0 and be clipped.
                    AxisPoint{"CasterCloseToTheNearPlaneIsInside", 25.0f, 5.0f / 180.0f},
                    AxisPoint{"FocusPoint", 50.0f, 30.0f / 180.0f},
                    AxisPoint{"FarPlaneIsOne", 200.0f, 1.0f}),
    [](const testing::TestParamInfo<AxisPoint>& info) { return std::string(info.param.name); });

TEST(ShadowLightTest, LightStandsTheDistanceBackAlongItsDirection) {
    const glm::vec3 position = shadowLightPosition(kLightDirection, glm::vec3(3.0f, 0.0f, 0.0f), kFrustum);
    EXPECT_NEAR(glm::length(position - glm::vec3(3.0f, 0.0f, 0.0f)), 50.0f, 1e-4f);
    EXPECT_GT(glm::dot(glm::vec3(3.0f, 0.0f, 0.0f) - position, kLightDirection), 0.0f);
}

TEST(ShadowLightTest, OnlyTheXCoordinateFollowsTheFocusAlongTheCourse) {
    const glm::vec3 before = shadowLightPosition(kLightDirection, glm::vec3(0.0f), kFrustum);
    const glm::vec3 after = shadowLightPosition(kLightDirection, glm::vec3(40.0f, 0.0f, 0.0f), kFrustum);
    EXPECT_FLOAT_EQ(after.x - before.x, 40.0f);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z);

    // The whole map moves with it: a point shifted like the focus keeps its place on the map.
    const glm::mat4 matrixBefore = shadowLightMatrix(kLightDirection, glm::vec3(0.0f), kFrustum);
    const glm::mat4 matrixAfter = shadowLightMatrix(kLightDirection, glm::vec3(40.0f, 0.0f, 0.0f), kFrustum);
    const glm::vec3 point(-3.0f, 2.0f, 5.0f);
    const glm::vec3 ndcBefore = lightNdc(matrixBefore, point);
    const glm::vec3 ndcAfter = lightNdc(matrixAfter, point + glm::vec3(40.0f, 0.0f, 0.0f));
    EXPECT_NEAR(ndcAfter.x, ndcBefore.x, 1e-4f);
    EXPECT_NEAR(ndcAfter.y, ndcBefore.y, 1e-4f);
    EXPECT_NEAR(ndcAfter.z, ndcBefore.z, 1e-4f);
}

TEST(ShadowLightTest, VerticalLightStillGivesAUsableMatrix) {
    const glm::mat4 matrix = shadowLightMatrix(glm::vec3(0.0f, -1.0f, 0.0f), glm::vec3(0.0f), kFrustum);
    const glm::vec3 ndc = lightNdc(matrix, glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(std::isfinite(ndc.x) && std::isfinite(ndc.y) && std::isfinite(ndc.z));
    EXPECT_NEAR(lightNdc(matrix, glm::vec3(0.0f)).z, 30.0f / 180.0f, 1e-4f);
}

// The light is directional: a caster and the point it shadows lie on one ray along the light
// direction, and they meet on one place of the map however far off the anchor the light is.
// (A light that spread from a point would throw the shadow elsewhere for every anchor.)
TEST(ShadowLightTest, ACasterAndItsShadowShareAPlaceOnTheMapWhereverTheLightIsAnchored) {
    const glm::vec3 caster(6.0f, 12.0f, -3.0f);
    const glm::vec3 shadowed = caster + kLightDirection * 17.0f;
    for (const float anchorX : {0.0f, 6.0f, -15.0f, 21.0f}) {
        SCOPED_TRACE("anchor x " + std::to_string(anchorX));
        const glm::mat4 matrix = shadowLightMatrix(kLightDirection, glm::vec3(anchorX, 0.0f, 0.0f), kFrustum);
        EXPECT_NEAR(lightNdc(matrix, caster).x, lightNdc(matrix, shadowed).x, 1e-5f);
        EXPECT_NEAR(lightNdc(matrix, caster).y, lightNdc(matrix, shadowed).y, 1e-5f);
        EXPECT_LT(lightNdc(matrix, caster).z, lightNdc(matrix, shadowed).z) << "the caster is nearer the light";
    }
}

}  // namespace
