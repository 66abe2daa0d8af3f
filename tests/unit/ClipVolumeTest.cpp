#include "core/ClipVolume.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// A camera at the origin looking down -z with a 90 degree field of view, square, near 1, far 100:
// it sees the points with |x| <= -z and |y| <= -z for z in [-100, -1].
glm::mat4 camera() { return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f); }

struct BoxCase {
    std::string name;
    glm::vec3 low;
    glm::vec3 high;
    bool outside;
};

class BoxOutsideClipVolume : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxOutsideClipVolume, FromThePlanesOfTheCamera) {
    EXPECT_EQ(boxOutsideClipVolume(camera(), GetParam().low, GetParam().high), GetParam().outside);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxOutsideClipVolume,
    testing::Values(BoxCase{"AheadInTheMiddle", {-1, -1, -11}, {1, 1, -9}, false},
                    BoxCase{"BehindTheCamera", {-1, -1, 5}, {1, 1, 9}, true},
                    // Wider than the view behind the camera: its corners lie beyond the left
                    // and the right plane, never the same one; the near plane drops it.
                    BoxCase{"BehindAndWide", {-50, -50, 2}, {50, 50, 3}, true},
                    BoxCase{"LeftOfTheView", {-30, -1, -11}, {-12, 1, -9}, true},
                    BoxCase{"RightOfTheView", {12, -1, -11}, {30, 1, -9}, true},
                    BoxCase{"AboveTheView", {-1, 12, -11}, {1, 30, -9}, true},
                    BoxCase{"BelowTheView", {-1, -30, -11}, {1, -12, -9}, true},
                    BoxCase{"BeyondTheFarPlane", {-1, -1, -130}, {1, 1, -101}, true},
                    BoxCase{"AcrossTheFarPlane", {-1, -1, -130}, {1, 1, -99}, false},
                    BoxCase{"AcrossTheLeftPlane", {-12, -1, -11}, {-10.5f, 1, -9}, false},
                    // Holds the camera: parts of it lie on every side.
                    BoxCase{"AroundTheCamera", {-5, -5, -5}, {5, 5, 5}, false}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(BoxOutsideClipVolume, FollowsTheModelMatrixInTheProduct) {
    // A box 10 m to the side in model space, moved in front of the camera by its model matrix.
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(-20.0f, 0.0f, -10.0f));
    const glm::vec3 low(19.0f, -1.0f, -1.0f);
    const glm::vec3 high(21.0f, 1.0f, 1.0f);
    EXPECT_TRUE(boxOutsideClipVolume(camera(), low, high));
    EXPECT_FALSE(boxOutsideClipVolume(camera() * model, low, high));
}

TEST(BoxOutsideClipVolume, AnOrthographicLightSeesItsBoxOnly) {
    const glm::mat4 light = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 50.0f);
    EXPECT_FALSE(boxOutsideClipVolume(light, {-1, -1, -20}, {1, 1, -10}));
    EXPECT_TRUE(boxOutsideClipVolume(light, {11, -1, -20}, {12, 1, -10}));
    EXPECT_TRUE(boxOutsideClipVolume(light, {-1, -1, -70}, {1, 1, -60}));
}

}  // namespace
