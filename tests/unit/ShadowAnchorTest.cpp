// Where the shadow light looks: anchors snapped so that moving between them shifts the map by whole
// texels along its width, one anchor for each stretch of the course the focus is in. The
// expected values come from the light's frustum projected here by hand with glm.
#include "passes/ShadowAnchor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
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

/// The 2:1 light's projection × view looking at `focus`: a parallel box as tall as a 45° view is
/// at 50.
glm::mat4 wideLightAt(glm::vec3 focus) {
    const float halfHeight = 50.0f * kHalfTan;
    return glm::orthoRH_ZO(-2.0f * halfHeight, 2.0f * halfHeight, -halfHeight, halfHeight, 20.0f, 200.0f) *
           viewAt(focus);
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
    bool inside;  ///< edges: 50 tan 22.5° / 0.995 = 20.81 either way, worked out by hand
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
                                         FocusCase{"JustShortOfTheEdgeAhead", 20.7f, true},
                                         FocusCase{"JustPastTheEdgeAhead", 20.95f, false},
                                         FocusCase{"JustShortOfTheEdgeBack", -20.7f, true},
                                         FocusCase{"JustPastTheEdgeBack", -20.95f, false},
                                         FocusCase{"FarAhead", 60.0f, false},
                                         FocusCase{"FarBack", -60.0f, false}),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

/// The anchors of focus positions every 5 cm from -60 m to 330 m (past the finish), in `order`.
std::vector<float> anchorsAlongTheCourse(ShadowAnchor& anchor, const std::vector<size_t>& order) {
    std::vector<float> anchors(order.size());
    for (const size_t index : order) {
        anchors[index] = anchor.follow(kLightDirection, glm::vec3(-60.0f + 0.05f * index, 0.0f, 0.0f)).x;
    }
    return anchors;
}

constexpr size_t kCoursePoints = 7801;

std::vector<size_t> forwards() {
    std::vector<size_t> order(kCoursePoints);
    for (size_t index = 0; index < kCoursePoints; ++index) {
        order[index] = index;
    }
    return order;
}

// Every focus lies inside the map of its anchor (the hand-projected edges: 20.7 m either way fits,
// 20.95 does not), and the anchor stays put for stretches of nearly the whole width between those
// edges, about 41.6 m: it moves about once per 40 m flown.
TEST(ShadowAnchorFlightTest, EveryFocusIsInsideItsMapAndTheAnchorMovesOncePerStretch) {
    ShadowAnchor anchor(wideFrustum(), 2048.0f);
    const std::vector<float> anchors = anchorsAlongTheCourse(anchor, forwards());
    const float step = gridStep(2048.0f);
    size_t moves = 0;
    for (size_t index = 0; index < kCoursePoints; ++index) {
        const float focus = -60.0f + 0.05f * static_cast<float>(index);
        SCOPED_TRACE("focus x " + std::to_string(focus));
        ASSERT_GE(focus - anchors[index], -20.81f) << "the focus lies beyond the map's back edge";
        ASSERT_LE(focus - anchors[index], 20.81f) << "the focus lies beyond the map's front edge";
        EXPECT_LT(distanceToWhole(anchors[index] / step), 1e-3f) << "the anchor is off the texel grid";
        if (index > 0 && anchors[index] != anchors[index - 1]) {
            ++moves;
            EXPECT_GT(anchors[index], anchors[index - 1]) << "flying on moves the anchor on";
        }
    }
    // 390 m in stretches of 41.6 m less a few per cent: 9 or 10 moves.
    EXPECT_GE(moves, 9u);
    EXPECT_LE(moves, 10u);
}

// The anchor follows from the focus alone: flown forwards, backwards or in any order, each focus
// gets the same anchor, so a moment is shadowed alike at any frame rate.
TEST(ShadowAnchorFlightTest, TheAnchorDependsOnTheFocusAloneNotOnTheFramesBefore) {
    ShadowAnchor forward(wideFrustum(), 2048.0f);
    const std::vector<float> expected = anchorsAlongTheCourse(forward, forwards());
    std::vector<size_t> backwards = forwards();
    std::reverse(backwards.begin(), backwards.end());
    std::vector<size_t> everySeventh;
    for (size_t start = 0; start < 7; ++start) {
        for (size_t index = start; index < kCoursePoints; index += 7) {
            everySeventh.push_back(index);
        }
    }
    for (const auto& [name, order] : {std::pair<const char*, std::vector<size_t>>{"backwards", backwards},
                                      std::pair<const char*, std::vector<size_t>>{"every seventh", everySeventh}}) {
        ShadowAnchor anchor(wideFrustum(), 2048.0f);
        EXPECT_EQ(anchorsAlongTheCourse(anchor, order), expected) << "flown " << name;
    }
}

TEST(ShadowAnchorFlightTest, ANewLightDirectionMeasuresItsStretchesAnew) {
    ShadowAnchor anchor(wideFrustum(), 2048.0f);
    anchor.follow(kLightDirection, glm::vec3(0.0f));
    const glm::vec3 turned = glm::normalize(glm::vec3(0.2f, -1.0f, -1.0f));
    ShadowAnchor fresh(wideFrustum(), 2048.0f);
    for (const float x : {-30.0f, 5.0f, 40.0f, 95.0f}) {
        EXPECT_EQ(anchor.follow(turned, glm::vec3(x, 0.0f, 0.0f)), fresh.follow(turned, glm::vec3(x, 0.0f, 0.0f)));
        EXPECT_TRUE(focusInsideShadowMap(turned, anchor.follow(turned, glm::vec3(x, 0.0f, 0.0f)),
                                         glm::vec3(x, 0.0f, 0.0f), wideFrustum()));
    }
}

}  // namespace
