// Drawing between two physics steps: a body is drawn where it was at the start of the step, at its
// end, or part of the way along the motion between them. A body that spins about a centre of mass
// off its actor's origin carries that origin around the centre on an arc, not along the chord.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <ostream>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MotionCase {
    std::string name;
    btVector3 centreOfMass;  ///< in the actor's frame
    btVector3 velocity;
    btVector3 spin;          ///< radians per second
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

glm::vec3 toGlmVector(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat toGlmRotation(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

class DrawnBetweenSteps : public testing::TestWithParam<MotionCase> {};

TEST_P(DrawnBetweenSteps, StartHalfwayAndEndOfTheMotion) {
    const MotionCase& c = GetParam();
    PhysicsWorld world(false);
    // A box whose hull lies off the actor's origin, so that its centre of mass does too.
    DynamicActor box = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(boxPoints({0.5f, 0.5f, 0.5f},
                                                                                         c.centreOfMass)),
                                                placedAt(glm::vec3(3.0f, 1.0f, -2.0f)), 1.0f, obstacleFilterData,
                                                nullptr, Gravity::Off);
    box.setLinearVelocity(c.velocity);
    box.setAngularVelocity(c.spin);
    // A first step, so that the start of the measured one is a pose the solver left.
    world.markStepStart();
    world.step(kDt);

    const btTransform start = box.globalPose();
    world.markStepStart();
    world.step(kDt);
    const btTransform end = box.globalPose();

    // Halfway, worked out from the two poses: the centre of mass halfway along its line, the
    // rotation halfway, and the actor's origin where that rotation carries it about the centre.
    const glm::vec3 startOrigin = toGlmVector(start.getOrigin());
    const glm::vec3 startCentre = toGlmVector(start * c.centreOfMass);
    const glm::vec3 endCentre = toGlmVector(end * c.centreOfMass);
    const glm::quat startRotation = toGlmRotation(start.getRotation());
    const glm::quat endRotation = toGlmRotation(end.getRotation());
    const glm::quat halfTurn = glm::slerp(glm::quat(1, 0, 0, 0), endRotation * glm::inverse(startRotation), 0.5f);
    const glm::vec3 halfwayCentre = 0.5f * (startCentre + endCentre);
    const glm::vec3 halfwayOrigin = halfwayCentre + halfTurn * (startOrigin - startCentre);
    const glm::quat halfwayRotation = halfTurn * startRotation;

    struct Expected {
        float fraction;
        glm::vec3 origin;
        glm::quat rotation;
    };
    const Expected expected[] = {{0.0f, startOrigin, startRotation},
                                 {0.5f, halfwayOrigin, halfwayRotation},
                                 {1.0f, toGlmVector(end.getOrigin()), endRotation}};
    for (const Expected& e : expected) {
        const btTransform drawn = box.interpolatedPose(e.fraction);
        EXPECT_LT(glm::distance(toGlmVector(drawn.getOrigin()), e.origin), 1e-4f) << "at fraction " << e.fraction;
        EXPECT_GT(std::abs(glm::dot(toGlmRotation(drawn.getRotation()), e.rotation)), 1.0f - 1e-6f)
            << "at fraction " << e.fraction;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, DrawnBetweenSteps,
    testing::Values(MotionCase{"ConstantVelocity", {0, 0, 0}, {6, -3, 12}, {0, 0, 0}},
                    // Half a radian a step about y, two units off the actor's origin: the chord's
                    // midpoint lies 6 cm inside the arc.
                    MotionCase{"SpinningAboutAnOffCentreCentreOfMass", {2, 0, 0}, {0, 0, 0}, {0, 30, 0}},
                    MotionCase{"MovingAndSpinning", {0, 1.5f, 0}, {4, 0, 1}, {20, 0, 10}}),
    [](const testing::TestParamInfo<MotionCase>& info) { return info.param.name; });

}  // namespace
