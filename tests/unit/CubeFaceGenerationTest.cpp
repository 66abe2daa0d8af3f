// The face matrices of the cube-map generation put every face the right way up: a direction
// through texel (s, t) of a face must land on framebuffer position (s, t) (x right, y down),
// in front of the eye. Also the written integration steps of the reference path.
#include "CubeFaceDirection.h"
#include "passes/CubeFaceRenderer.h"
#include "passes/IrradianceCubemap.h"
#include "passes/PreFilterCubemap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vorn::test {
namespace {

class CubeFaceMatrixTest : public testing::TestWithParam<int> {};

TEST_P(CubeFaceMatrixTest, TexelDirectionsLandOnTheirOwnFramebufferPositions) {
    const int face = GetParam();
    const glm::mat4 viewProjection = cubeFaceViewProjections()[face];
    for (float s : {0.1f, 0.5f, 0.8f}) {
        for (float t : {0.2f, 0.5f, 0.9f}) {
            const glm::vec4 clip = viewProjection * glm::vec4(cubeFaceDirection(face, s, t), 1.0f);
            ASSERT_GT(clip.w, 0.0f) << "behind the eye at s " << s << " t " << t;
            const glm::vec2 framebuffer = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f;
            EXPECT_NEAR(framebuffer.x, s, 1e-5f) << "s " << s << " t " << t;
            EXPECT_NEAR(framebuffer.y, t, 1e-5f) << "s " << s << " t " << t;
            const float depth = clip.z / clip.w;
            EXPECT_GT(depth, 0.0f);
            EXPECT_LT(depth, 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, CubeFaceMatrixTest, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int>& info) { return std::string(cubeFaceName(info.param)); });

TEST(GenerationQualityTest, ReferenceUsesTheWrittenStepsAndSampleCount) {
    const IrradiancePushBlock reference = irradianceSteps(GenerationQuality::Reference);
    EXPECT_FLOAT_EQ(reference.phiStep, 2.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ(reference.thetaStep, 0.5f * 3.1415927f / 64.0f);
    EXPECT_EQ(preFilterSampleCount(GenerationQuality::Reference), 32u);
}

TEST(GenerationQualityTest, FastIrradianceStepsAreCoarserButStillTileTheHemisphere) {
    const IrradiancePushBlock fast = irradianceSteps(GenerationQuality::Fast);
    const IrradiancePushBlock reference = irradianceSteps(GenerationQuality::Reference);
    EXPECT_GT(fast.phiStep, reference.phiStep);
    EXPECT_GT(fast.thetaStep, reference.thetaStep);
    // The shader rounds the cell counts; whole numbers keep the cells exactly as pushed.
    const float phiCells = 2.0f * 3.1415927f / fast.phiStep;
    const float thetaCells = 0.5f * 3.1415927f / fast.thetaStep;
    EXPECT_NEAR(phiCells, std::round(phiCells), 1e-4f);
    EXPECT_NEAR(thetaCells, std::round(thetaCells), 1e-4f);
}

}  // namespace
}  // namespace vorn::test
