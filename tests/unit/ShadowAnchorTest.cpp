// Where the shadow light looks: anchors snapped so that moving between them shifts the map by whole
// texels along its width, kept while the camera's focus stays inside the map's middle. The
// expected values come from the light's frustum projected here by hand with glm.
#include "passes/ShadowAnchor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace {

// The scene light's direction as the game starts with it; the course runs along world x.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.1f, -1.0f, -1.0f));
const float kHalfTan = std::tan(glm::radians(22.5f));

ShadowLightFrustum wideFrustum() {
    ShadowLightFrustum frustum;  // near 20, far 200, distance 50, 45 degrees
    frustum.aspect = 2.0f;
    return frustum;
}

/// The light's view looking at `focus` from 50 back along the light, as a camera would be set up.
glm::mat4 viewAt(glm::vec3 focus) {
    return glm::lookAt(focus - kLightDirection * 50.0f, focus, glm::vec3(0.0f, 1.0f, 0.0f));
}

/// The 2:1 light's projection × view looking at `focus`.
glm::mat4 wideLightAt(glm::vec3 focus) {
    return glm::perspectiveRH_ZO(glm::radians(45.0f), 2.0f, 20.0f, 200.0f) * viewAt(focus);
}

glm::vec3 ndcOf(const glm::mat4& matrix, glm::vec3 world) {
    const glm::vec4 clip = matrix * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

/// The light's right axis: the first row of its view matrix.
glm::vec3 rightAxis() {
    const glm::mat4 view = viewAt(glm::vec3(0.0f));
    return {view[0][0], view[1][0], view[2][0]};
}

/// A texel's world size at 50 from the light: the focus plane is 2 · 50 · tan(22.5°) tall.
float texelAtFocus(float mapHeight) { return 2.0f * 50.0f * kHalfTan / mapHeight; }

/// The world grid along x that shifts the map by one texel along its right axis.
float gridStep(float mapHeight) { return texelAtFocus(mapHeight) / rightAxis().x; }

float distanceToWhole(double value) { return static_cast<float>(std::abs(value - std::round(value))); }

TEST(ShadowAnchorTest, TheRightAxisRunsAlmostAlongTheCourse) {
    // What makes a wide map worth it: nearly all of a move along x is a move across the map.
    EXPECT_GT(rightAxis().x, 0.99f);
    EXPECT_NEAR(glm::length(shadowLightBasis(kLightDirection).right - rightAxis()), 0.0f, 1e-6f);
}

TEST(ShadowAnchorTest, TexelAtFocusIsTheFocusPlaneOverTheMapHeight) {
    // Two points one texel apart across the map at the focus plane, projected by hand.
    const float texel = shadowTexelAtFocus(wideFrustum(), 2048.0f);
    const glm::mat4 light = wideLightAt(glm::vec3(0.0f));
    const float ndcApart = ndcOf(light, rightAxis() * texel).x - ndcOf(light, glm::vec3(0.0f)).x;
    EXPECT_NEAR(ndcApart * 4096.0f / 2.0f, 1.0f, 1e-3f);
    EXPECT_NEAR(texel, texelAtFocus(2048.0f), 1e-7f);
}

struct WidthCase {
    const char* name;
    uint32_t height;
    uint32_t largestWidth;
    uint32_t expected;
};

void PrintTo(const WidthCase& tableCase, std::ostream* out) { *out << tableCase.name; }

class ShadowMapWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(ShadowMapWidthTest, IsTwiceTheHeightWhereTheDeviceAllows) {
    EXPECT_EQ(shadowMapWidth(GetParam().height, GetParam().largestWidth), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShadowMapWidthTest,
                         testing::Values(WidthCase{"FullQuality", 2048, 16384, 4096},
                                         WidthCase{"LightSet", 1024, 16384, 2048},
                                         WidthCase{"LargestSettingAtTheLimit", 8192, 16384, 16384},
                                         WidthCase{"DeviceLimitCapsTheWidth", 8192, 12000, 12000},
                                         WidthCase{"NeverNarrowerThanTall", 4096, 4096, 4096}),
                         [](const testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

/// A camera focus down the course and a map height.
struct SnapCase {
    const char* name;
    float focusX;
    float mapHeight;
};

void PrintTo(const SnapCase& tableCase, std::ostream* out) { *out << tableCase.name; }

class SnappedAnchorTest : public testing::TestWithParam<SnapCase> {};

TEST_P(SnappedAnchorTest, LiesOnTheTexelGridNearestTheFocus) {
    const SnapCase& snap = GetParam();
    const glm::vec3 focus(snap.focusX, 0.0f, 0.0f);
    const glm::vec3 anchor = snappedShadowAnchor(kLightDirection, focus, wideFrustum(), snap.mapHeight);
    EXPECT_EQ(anchor.y, 0.0f);
    EXPECT_EQ(anchor.z, 0.0f);
    EXPECT_LE(std::abs(anchor.x - snap.focusX), gridStep(snap.mapHeight) * 0.5f + 1e-4f);

    // From the light at the origin to the light at the anchor, every focus-plane point moves across
    // the map by a whole number of texels.
    const glm::vec3 lightMove = (anchor - kLightDirection * 50.0f) - (-kLightDirection * 50.0f);
    const double texels = glm::dot(lightMove, rightAxis()) / static_cast<double>(texelAtFocus(snap.mapHeight));
    EXPECT_LT(distanceToWhole(texels), 2e-3f) << texels << " texels";
}

INSTANTIATE_TEST_SUITE_P(DownTheCourse, SnappedAnchorTest,
                         testing::Values(SnapCase{"AtTheOrigin", 0.0f, 2048.0f},
                                         SnapCase{"AFractionOfATexel", 0.007f, 2048.0f},
                                         SnapCase{"JustPastHalfAStep", 0.0102f, 2048.0f},
                                         SnapCase{"BehindTheStart", -12.34f, 2048.0f},
                                         SnapCase{"MidCourse", 77.77f, 2048.0f},
                                         SnapCase{"AtTheFinish", 155.013f, 2048.0f},
                                         SnapCase{"LightSetMap", 91.3f, 1024.0f},
                                         SnapCase{"SmallMap", 33.3f, 256.0f}),
                         [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(SnappedAnchorTest, NeighbouringAnchorsShiftTheMapByWholeTexels) {
    // Projected by hand: a station point on the focus plane lands on the map of the next anchors
    // a whole number of texels away. Only near: 7 % of a move along x runs along the light itself
    // and scales the map about its centre, by 0.14 % a metre, which no snapping can undo.
    const glm::vec3 from = snappedShadowAnchor(kLightDirection, glm::vec3(40.3f, 0.0f, 0.0f), wideFrustum(), 2048.0f);
    const glm::vec3 point = from + rightAxis() * 0.37f;
    for (float focusX : {40.31f, 40.35f, 40.5f, 40.12f, 40.6f}) {
        SCOPED_TRACE("focus x " + std::to_string(focusX));
        const glm::vec3 to =
            snappedShadowAnchor(kLightDirection, glm::vec3(focusX, 0.0f, 0.0f), wideFrustum(), 2048.0f);
        const float texels = (ndcOf(wideLightAt(to), point).x - ndcOf(wideLightAt(from), point).x) * 4096.0f / 2.0f;
        EXPECT_LT(distanceToWhole(texels), 0.02f) << texels << " texels";
    }
}

/// Where the camera's focus is, from the light's anchor at x = 40.
struct FocusCase {
    const char* name;
    float offsetX;
    bool inside;  ///< edges: 22.11 ahead, 19.66 back, worked out from the frustum by hand
};

void PrintTo(const FocusCase& tableCase, std::ostream* out) { *out << tableCase.name; }

class FocusInsideTest : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusInsideTest, WhileTheSquareMapsRegionFitsTheWideMap) {
    const glm::vec3 anchor(40.0f, 0.0f, 0.0f);
    const glm::vec3 focus = anchor + glm::vec3(GetParam().offsetX, 0.0f, 0.0f);
    EXPECT_EQ(focusInsideShadowMap(kLightDirection, anchor, focus, wideFrustum()), GetParam().inside);

    // The same by projection: the square map's reach on either side of the focus across the light
    // lands on the anchored wide map.
    const glm::mat4 anchored = wideLightAt(anchor);
    const float reach = 50.0f * kHalfTan;
    const bool projectedInside = std::abs(ndcOf(anchored, focus + rightAxis() * reach).x) <= 1.0f &&
                                 std::abs(ndcOf(anchored, focus - rightAxis() * reach).x) <= 1.0f;
    EXPECT_EQ(projectedInside, GetParam().inside) << "the table's edges disagree with the projection";
}

INSTANTIATE_TEST_SUITE_P(AlongTheCourse, FocusInsideTest,
                         testing::Values(FocusCase{"AtTheAnchor", 0.0f, true},
                                         FocusCase{"TenMetresAhead", 10.0f, true},
                                         FocusCase{"TenMetresBack", -10.0f, true},
                                         FocusCase{"JustShortOfTheEdgeAhead", 22.0f, true},
                                         FocusCase{"JustPastTheEdgeAhead", 22.25f, false},
                                         FocusCase{"JustShortOfTheEdgeBack", -19.55f, true},
                                         FocusCase{"JustPastTheEdgeBack", -19.75f, false},
                                         FocusCase{"FarAhead", 60.0f, false},
                                         FocusCase{"FarBack", -60.0f, false}),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

/// A flight of camera focus x positions and the anchor expected for each, in grid steps.
struct FlightCase {
    const char* name;
    std::vector<float> focusX;
    std::vector<float> expectedAnchorX;  ///< the focus x to snap, for each frame
};

void PrintTo(const FlightCase& tableCase, std::ostream* out) { *out << tableCase.name; }

class ShadowAnchorFlightTest : public testing::TestWithParam<FlightCase> {};

TEST_P(ShadowAnchorFlightTest, MovesOnlyWhenTheFocusLeavesTheMiddle) {
    ShadowAnchor anchor(wideFrustum(), 2048.0f);
    const float step = gridStep(2048.0f);
    for (size_t frame = 0; frame < GetParam().focusX.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const glm::vec3 at = anchor.follow(kLightDirection, glm::vec3(GetParam().focusX[frame], 0.0f, 0.0f));
        EXPECT_NEAR(at.x, std::round(GetParam().expectedAnchorX[frame] / step) * step, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flights, ShadowAnchorFlightTest,
    testing::Values(FlightCase{"FirstFrameAnchorsAtTheFocus", {3.3f}, {3.3f}},
                    FlightCase{"SmallMovesKeepTheAnchor", {0.0f, 0.5f, 5.0f, 15.0f, -15.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                    FlightCase{"LeavingAheadReanchorsAtTheFocus",
                               {0.0f, 21.0f, 22.5f, 30.0f, 44.0f},
                               {0.0f, 0.0f, 22.5f, 22.5f, 22.5f}},
                    FlightCase{"FlyingBackReanchorsBehind", {50.0f, 35.0f, 30.0f, 29.0f}, {50.0f, 50.0f, 30.0f, 30.0f}},
                    FlightCase{"TurningBackAfterAJumpKeepsTheNewAnchor",
                               {0.0f, 23.0f, 10.0f, 5.0f},
                               {0.0f, 23.0f, 23.0f, 23.0f}}),
    [](const testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

TEST(ShadowAnchorFlightTest, ANewLightDirectionAnchorsAnew) {
    ShadowAnchor anchor(wideFrustum(), 2048.0f);
    anchor.follow(kLightDirection, glm::vec3(0.0f));
    const glm::vec3 turned = glm::normalize(glm::vec3(0.2f, -1.0f, -1.0f));
    const glm::vec3 at = anchor.follow(turned, glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(at.x, 5.0f, 0.02f);
}

}  // namespace
