#include "camera/Camera.h"
#include "core/Controls.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTolerance = 1e-4f;
const float kPitchLimit = glm::pi<float>() * 0.5f - 0.01f;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 transformPoint(const glm::mat4& matrix, const glm::vec3& point) {
    return glm::vec3(matrix * glm::vec4(point, 1.0f));
}

class PlayerCameraTest : public testing::Test {
protected:
    PlayerCameraTest() : camera(glm::mat4(1.0f)) {
        // The mouse rests where the constructor's first update left the cursor.
        mouse.cursorX = 200.0;
        mouse.cursorY = 200.0;
    }

    void moveMouse(double dx, double dy) {
        mouse.cursorX += dx;
        mouse.cursorY += dy;
        camera.update(ship, mouse);
    }

    PlayerCamera camera;
    MouseState mouse;
    glm::vec3 ship{0.0f};
};

TEST_F(PlayerCameraTest, ConstructionOrbitsTheOriginAtYawAndPitchOne) {
    EXPECT_FLOAT_EQ(camera.getYaw(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getPitch(), 1.0f);
    const float c = std::cos(1.0f);
    const float s = std::sin(1.0f);
    expectNear(camera.position(), {-10.0f * c * s, 10.0f * s, 10.0f * c * c});
    expectNear(camera.position(), {-4.546f, 8.415f, 2.919f}, 1e-3f);
    expectNear(camera.target(), glm::vec3(0.0f));

    // The view puts the eye at the origin and the target straight ahead (−z) at the zoom distance.
    expectNear(transformPoint(camera.getView(), camera.position()), glm::vec3(0.0f));
    expectNear(transformPoint(camera.getView(), camera.target()), {0.0f, 0.0f, -10.0f});
}

TEST_F(PlayerCameraTest, ViewProjectionAppliesTheViewFirst) {
    // A perspective does not commute with the orbit's view, so the order of the product shows.
    const glm::mat4 projection = glm::perspective(1.0f, 1.5f, 0.1f, 100.0f);
    const PlayerCamera perspective(projection);
    // The view puts the target 10 straight ahead and the eye at the origin; the projection of
    // those view-space points is the expected clip position.
    const struct {
        const char* name;
        glm::vec3 world;
        glm::vec4 viewSpace;
    } points[] = {{"target", perspective.target(), {0.0f, 0.0f, -10.0f, 1.0f}},
                  {"eye", perspective.position(), {0.0f, 0.0f, 0.0f, 1.0f}}};
    for (const auto& point : points) {
        const glm::vec4 clip = perspective.viewProjection() * glm::vec4(point.world, 1.0f);
        const glm::vec4 expected = projection * point.viewSpace;
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_NEAR(clip[axis], expected[axis], kTolerance) << point.name << ", component " << axis;
        }
    }
}

TEST_F(PlayerCameraTest, MotionWithoutButtonOnlyMovesTheRememberedCursor) {
    mouse.cursorX = 900.0;
    mouse.cursorY = -300.0;
    camera.update(ship, mouse);
    EXPECT_FLOAT_EQ(camera.getYaw(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getPitch(), 1.0f);

    // A drag now counts from (900, -300), not from where the button was last held.
    mouse.leftButton = true;
    moveMouse(-20.0, -40.0);
    EXPECT_FLOAT_EQ(camera.getYaw(), 0.9f);
    EXPECT_FLOAT_EQ(camera.getPitch(), 0.8f);
}

struct PitchDragCase {
    const char* name;
    double dy;  ///< cursor pixels; positive raises the eye
};

class PitchLimit : public PlayerCameraTest, public testing::WithParamInterface<PitchDragCase> {};

TEST_P(PitchLimit, DraggingStopsShortOfThePoles) {
    mouse.leftButton = true;
    const double dy = GetParam().dy;
    moveMouse(0.0, dy);
    const float expected = dy > 0 ? kPitchLimit : -kPitchLimit;
    EXPECT_FLOAT_EQ(camera.getPitch(), expected);
    moveMouse(0.0, dy);  // pushing on stays at the limit
    EXPECT_FLOAT_EQ(camera.getPitch(), expected);
    EXPECT_NEAR(std::abs(camera.getPitch()), 1.5608f, 1e-4f);
}

// From pitch 1 at 0.005 per pixel, 115 and -515 pixels end just past the limits.
INSTANTIATE_TEST_SUITE_P(Camera, PitchLimit,
                         testing::Values(PitchDragCase{"FarPastTheTop", 10000.0},
                                         PitchDragCase{"FarPastTheBottom", -10000.0},
                                         PitchDragCase{"JustPastTheTop", 115.0},
                                         PitchDragCase{"JustPastTheBottom", -515.0}),
                         [](const testing::TestParamInfo<PitchDragCase>& info) { return info.param.name; });

TEST_F(PlayerCameraTest, PanningWithFollowOffMovesTheTargetInTheEyesRightUpPlane) {
    mouse.followPlayer = false;
    mouse.rightButton = true;
    const glm::vec3 eyeBefore = camera.position();
    const glm::vec3 toTarget = glm::normalize(camera.target() - eyeBefore);

    moveMouse(100.0, 60.0);

    const glm::vec3 moved = camera.target();
    EXPECT_GT(glm::length(moved), 0.1f);
    EXPECT_NEAR(glm::dot(moved, toTarget), 0.0f, kTolerance) << "panning must not move along the view axis";
    // Mouse right drags the scene right, so the target moves to the eye's left: (−dx, dy) × 0.005.
    const glm::vec3 right = glm::normalize(glm::cross(toTarget, glm::vec3(0.0f, 1.0f, 0.0f)));
    const glm::vec3 up = glm::normalize(glm::cross(right, toTarget));
    expectNear(moved, right * -0.5f + up * 0.3f);
    EXPECT_FLOAT_EQ(camera.getYaw(), 1.0f) << "panning is not turning";
    EXPECT_NEAR(glm::distance(camera.position(), moved), 10.0f, kTolerance);
}

TEST_F(PlayerCameraTest, RightButtonDoesNothingWhileFollowing) {
    ship = {3.0f, -2.0f, 7.0f};
    mouse.rightButton = true;
    moveMouse(100.0, 60.0);
    expectNear(camera.target(), ship);
}

TEST_F(PlayerCameraTest, FollowSwitchSnapsTheTargetBackToTheShip) {
    mouse.followPlayer = false;
    mouse.rightButton = true;
    ship = {5.0f, 1.0f, -4.0f};
    moveMouse(50.0, 50.0);
    EXPECT_GT(glm::distance(camera.target(), ship), 1.0f) << "not following: the ship is ignored";

    mouse.followPlayer = true;
    moveMouse(0.0, 0.0);
    expectNear(camera.target(), ship);
    expectNear(camera.position() - ship, {-4.546f, 8.415f, 2.919f}, 1e-3f);
}

struct ZoomCase {
    const char* name;
    float zoom;
    float signedDistance;  ///< along the constructor's eye direction; negative = the opposite side
};

class Zoom : public PlayerCameraTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, PutsTheEyeAtTheSignedDistanceFromTheTarget) {
    const glm::vec3 unitOffset = camera.position() / 10.0f;
    ship = {1.0f, 2.0f, 3.0f};
    mouse.zoom = GetParam().zoom;
    moveMouse(0.0, 0.0);
    expectNear(camera.position(), ship + unitOffset * GetParam().signedDistance);
}

INSTANTIATE_TEST_SUITE_P(Camera, Zoom,
                         testing::Values(ZoomCase{"StartingDistance", 10.0f, 10.0f},
                                         ZoomCase{"CloserIn", 2.5f, 2.5f},
                                         ZoomCase{"ZeroSitsOnTheTarget", 0.0f, 0.0f},
                                         ZoomCase{"NegativeCrossesBehindTheTarget", -4.0f, -4.0f}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

TEST_F(PlayerCameraTest, PanningAtZoomZeroKeepsTheTargetFinite) {
    mouse.followPlayer = false;
    mouse.rightButton = true;
    mouse.zoom = 0.0f;
    moveMouse(30.0, 30.0);
    expectNear(camera.target(), glm::vec3(0.0f));
    expectNear(camera.position(), glm::vec3(0.0f));
}

// ---- The gamepad's right stick: pixels of a drag, buttons or not ---------------------------------

struct StickCase {
    const char* name;
    bool follow;
    bool pans;  ///< the stick's pixels are a pan's (pressed in), else a turn's
    bool moves;  ///< whether the camera moves at all
};

class StickDrag : public PlayerCameraTest, public testing::WithParamInterface<StickCase> {};

// The stick's pixels move the camera exactly as a mouse drag of as many pixels with the matching
// button: a second camera dragged with the mouse is the reference.
TEST_P(StickDrag, MovesTheCameraAsTheSameMouseDragDoes) {
    const StickCase& c = GetParam();
    ship = {2.0f, 0.5f, -1.0f};
    mouse.followPlayer = c.follow;
    (c.pans ? mouse.padPanX : mouse.padTurnX) = 60.0;
    (c.pans ? mouse.padPanY : mouse.padTurnY) = -25.0;
    camera.update(ship, mouse);

    PlayerCamera dragged(glm::mat4(1.0f));
    MouseState drag;
    drag.cursorX = 200.0;
    drag.cursorY = 200.0;
    drag.followPlayer = c.follow;
    (c.pans ? drag.rightButton : drag.leftButton) = true;
    drag.cursorX += 60.0;
    drag.cursorY -= 25.0;
    dragged.update(ship, drag);

    EXPECT_FLOAT_EQ(camera.getYaw(), dragged.getYaw());
    EXPECT_FLOAT_EQ(camera.getPitch(), dragged.getPitch());
    expectNear(camera.target(), dragged.target());
    expectNear(camera.position(), dragged.position());
    const bool moved = camera.getYaw() != 1.0f || glm::distance(camera.target(), c.follow ? ship : glm::vec3(0.0f)) > 0.1f;
    EXPECT_EQ(moved, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Camera, StickDrag,
                         testing::Values(StickCase{"TurnsWhileFollowing", true, false, true},
                                         StickCase{"TurnsWithFollowOff", false, false, true},
                                         StickCase{"PansWithFollowOff", false, true, true},
                                         StickCase{"PansNotWhileFollowing", true, true, false}),
                         [](const testing::TestParamInfo<StickCase>& info) { return info.param.name; });

TEST_F(PlayerCameraTest, StickAndMouseDragAddUp) {
    mouse.leftButton = true;
    mouse.padTurnX = 40.0;
    moveMouse(-20.0, 0.0);
    EXPECT_FLOAT_EQ(camera.getYaw(), 1.0f + 0.005f * 20.0f);
    mouse.leftButton = false;
    mouse.padTurnX = 0.0;
    moveMouse(0.0, 0.0);
    EXPECT_FLOAT_EQ(camera.getYaw(), 1.1f) << "the stick at rest turns no more";
}

TEST_F(PlayerCameraTest, StickStopsShortOfThePoles) {
    mouse.padTurnY = 10000.0;
    moveMouse(0.0, 0.0);
    EXPECT_FLOAT_EQ(camera.getPitch(), kPitchLimit);
}

}  // namespace
