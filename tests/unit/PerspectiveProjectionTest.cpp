// The framework's projection: right-handed view space to Vulkan clip space (y down, depth 0..1).
#include "Utils.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace {

// Each inner row of the expected array is a column, as glm indexes by column first. With near 1
// and far 2 the depth terms are 2 / (1 - 2) = -2 and 1 * 2 / (1 - 2) = -2; the -1 puts the negated
// view z into w, and the -1 in the second column turns y down.
TEST(PerspectiveProjectionTest, NinetyDegreesAspectOneNearOneFarTwo) {
    const glm::mat4 m = vornPerspectiveProjection(glm::half_pi<float>(), 1.0f, 1.0f, 2.0f);
    const float expected[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -2, -1}, {0, 0, -2, 0}};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(m[column][row], expected[column][row], 1e-6f) << "m[" << column << "][" << row << "]";
        }
    }
}

struct ViewPoint {
    const char* name;
    // The camera looks along negative z, so points in front of it have a negative z.
    glm::vec3 view;
    glm::vec3 ndc;
};

class PerspectiveMappingTest : public testing::TestWithParam<ViewPoint> {};

// fov 90 degrees, aspect 2, near 0.5, far 10: the frustum corners and centres land where Vulkan wants them.
TEST_P(PerspectiveMappingTest, MapsViewSpaceToVulkanClipSpace) {
    const glm::mat4 m = vornPerspectiveProjection(glm::half_pi<float>(), 2.0f, 0.5f, 10.0f);
    const glm::vec4 clip = m * glm::vec4(GetParam().view, 1.0f);
    // The division by w, which equals the distance in front of the camera, yields the coordinates
    // the table lists.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    EXPECT_NEAR(ndc.x, GetParam().ndc.x, 1e-5f);
    EXPECT_NEAR(ndc.y, GetParam().ndc.y, 1e-5f);
    EXPECT_NEAR(ndc.z, GetParam().ndc.z, 1e-5f);
}

// At 90 degrees the half height equals the distance and aspect 2 doubles the half width: at
// distance 0.5 the right edge is x = 1, and at distance 10 the top left corner is (-20, 10).
INSTANTIATE_TEST_SUITE_P(
    Points, PerspectiveMappingTest,
    testing::Values(ViewPoint{"NearCentreAtDepthZero", {0, 0, -0.5f}, {0, 0, 0}},
                    ViewPoint{"FarCentreAtDepthOne", {0, 0, -10}, {0, 0, 1}},
                    ViewPoint{"UpIsNegativeY", {0, 0.5f, -0.5f}, {0, -1, 0}},
                    ViewPoint{"RightEdgeUsesAspect", {1.0f, 0, -0.5f}, {1, 0, 0}},
                    ViewPoint{"FarTopLeftCorner", {-20, 10, -10}, {-1, -1, 1}}),
    [](const testing::TestParamInfo<ViewPoint>& info) { return std::string(info.param.name); });

}  // namespace
