// Hulls, masses from density and the actor frame: the body sits at the hull's centre of mass,
// while poses read and written through the actor are those of the entity.
#include "GeneratedModels.h"
#include "PhysicsTestSupport.h"
#include "physics/BulletConversions.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

// Builds hulls from generated models or literal boxes, makes dynamic actors of them, and compares
// the resulting bodies with worked or pinned numbers. The MassCase rows feed one parameterised
// body that checks mass, centre and extents, while two single tests cover the inertia tensor and
// the pose round trip. The last tests hand the mesh builders input that cannot form a mesh and
// expect null. A row holds its points as a function, so a model is generated when its test body
// runs and not while the suite is being registered.
struct MassCase {
    std::string name;
    std::function<std::vector<btVector3>()> points;
    float scale;
    float density;
    float mass;           ///< pinned within 1 %
    btVector3 centre;     ///< centre of mass in the actor frame, scaled
    btVector3 extents;    ///< size of the scaled hull (0: not checked)
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const MassCase& c, std::ostream* os) { *os << c.name; }

std::vector<btVector3> modelPoints(const std::string& name) { return toPhysicsPoints(generatedModelGeometry(name)); }

class MassFromDensity : public testing::TestWithParam<MassCase> {};

TEST_P(MassFromDensity, MatchesTheSolidHull) {
    const MassCase& c = GetParam();
    PhysicsWorld world;
    const auto mesh = PhysicsWorld::buildConvexMesh(c.points());
    ASSERT_NE(mesh, nullptr);
    // Placed at the origin without a turn, so world coordinates equal the actor frame and the
    // centre below compares directly with the table.
    DynamicActor actor = world.createDynamicActor(*mesh, placedAt(glm::vec3(0.0f), c.scale), c.density,
                                                  obstacleFilterData, nullptr);

    EXPECT_NEAR(actor.mass(), c.mass, 0.01f * c.mass) << "measured mass " << actor.mass();
    const btVector3 centre = actor.body()->getCenterOfMassPosition();
    EXPECT_NEAR(centre.x(), c.centre.x(), 0.005f);
    EXPECT_NEAR(centre.y(), c.centre.y(), 0.005f);
    EXPECT_NEAR(centre.z(), c.centre.z(), 0.005f);
    if (c.extents.length2() > 0) {
        // From the hull's own points: the shape's bounding box carries the margin.
        const auto* hull = static_cast<const btConvexHullShape*>(actor.body()->getCollisionShape());
        // Starts as an inside-out box, so the first point replaces both corners.
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high = -low;
        for (int i = 0; i < hull->getNumPoints(); ++i) {
            // Hull points are relative to the centre of mass, hence the transform.
            // getUnscaledPoints leaves out any scaling set on the shape, so the extents match only
            // when the scale is already in the points.
            const btVector3 p = actor.body()->getCenterOfMassTransform() * hull->getUnscaledPoints()[i];
            low.setMin(p);
            high.setMax(p);
        }
        EXPECT_NEAR(high.x() - low.x(), c.extents.x(), 0.005f);
        EXPECT_NEAR(high.y() - low.y(), c.extents.y(), 0.005f);
        EXPECT_NEAR(high.z() - low.z(), c.extents.z(), 0.005f);
    }
}

// Scale acts on volume by its cube: the first box has volume 8 at scale 1 and 8 × 2³ = 64 here,
// and its centre (1, 2, 3) moves to (2, 4, 6).
INSTANTIATE_TEST_SUITE_P(
    Hulls, MassFromDensity,
    testing::Values(
        // 2 × 1 × 4 box off the origin, doubled: 4 × 2 × 8, volume 64.
        MassCase{"OffsetBoxScaledTwice", [] { return boxPoints({1, 0.5f, 2}, {1, 2, 3}); }, 2.0f, 1.0f, 64.0f,
                 {2, 4, 6}, {4, 2, 8}},
        MassCase{"ShipAtDensity10", [] { return modelPoints("spaceship"); }, 0.2f, 10.0f, 3.685f,
                 {-0.218f, 0.035f, 0.0f}, {0, 0, 0}},
        MassCase{"ContainerAtScale04", [] { return modelPoints("container"); }, 0.4f, 1.0f, 2.582f, {0, 0, 0},
                 {2.4f, 1.04f, 1.04f}}),
    [](const testing::TestParamInfo<MassCase>& info) { return info.param.name; });

// Registers as MassFromDensity, while the parameterised suite runs as Hulls/MassFromDensity, so
// the two do not clash over their fixture class.
TEST(MassFromDensity, InertiaIsThatOfTheSolidBoxNotOfItsBoundingShape) {
    PhysicsWorld world;
    // Turned, so the principal axes are not the model axes.
    EntityTransform transform = placedAt(glm::vec3(0.0f), 2.0f);
    transform.pose.rotation = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 3)));
    DynamicActor actor = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(boxPoints({1, 0.5f, 2}, {1, 2, 3})),
                                                  transform, 1.0f, obstacleFilterData, nullptr);
    const float mass = 64.0f;
    // Box 4 × 2 × 8: I = m (b² + c²) / 12 about each axis of the box.
    const btMatrix3x3 boxInertia(mass * (4 + 64) / 12.0f, 0, 0, 0, mass * (16 + 64) / 12.0f, 0, 0, 0,
                                 mass * (16 + 4) / 12.0f);
    const btMatrix3x3 turn(toBullet(transform.pose.rotation));
    // R·I·Rᵀ carries the box's diagonal tensor into world axes, which fills the off-diagonal terms
    // too.
    const btMatrix3x3 expected = turn * boxInertia * turn.transpose();
    // Bullet keeps the inverse tensor in world axes, so it is inverted back for the comparison.
    const btMatrix3x3 actual = actor.body()->getInvInertiaTensorWorld().inverse();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The tolerance is 1 % of the smallest moment: 64 × 20 / 12 ≈ 106.7 gives about 1.07,
            // against moments of 362.7 and 426.7 on the other axes.
            EXPECT_NEAR(actual[row][column], expected[row][column], 0.01f * boxInertia[2][2])
                << "row " << row << " column " << column;
        }
    }
}

TEST(ActorPose, ReadsBackThePoseSetNotTheCentreOfMass) {
    PhysicsWorld world;
    DynamicActor actor = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(modelPoints("spaceship")),
                                                  placedAt(glm::vec3(0.0f), 0.2f), 10.0f, playerFilterData, nullptr,
                                                  Gravity::Off);
    const glm::quat rotation = glm::angleAxis(1.0f, glm::normalize(glm::vec3(1, 1, 0)));
    actor.setGlobalPose(btTransform(toBullet(rotation), btVector3(5, -2, 3)));
    // With gravity off and no velocity the step must leave the pose as it was set.
    world.step(1.0f / 60.0f);

    // A fresh transform at the origin, so the position checked below can come only from readPose.
    EntityTransform transform = placedAt(glm::vec3(0.0f), 0.2f);
    actor.readPose(transform);
    EXPECT_NEAR(glm::distance(transform.pose.position, glm::vec3(5, -2, 3)), 0.0f, 1e-5f);
    // q and −q are the same rotation, so the sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(transform.pose.rotation, rotation)), 1.0f, 1e-6f);
    EXPECT_EQ(transform.local.scale, glm::vec3(0.2f)) << "read-back leaves the local transform alone";
    // The offset is the ship's centre from the ShipAtDensity10 row, carried through the pose that
    // was set.
    const btVector3 expectedCentre = btTransform(toBullet(rotation), btVector3(5, -2, 3)) * btVector3(-0.218f, 0.035f, 0);
    EXPECT_LT(actor.body()->getCenterOfMassPosition().distance(expectedCentre), 0.005f);
}

struct BadHull {
    std::string name;
    std::vector<btVector3> points;
};

void PrintTo(const BadHull& c, std::ostream* os) { *os << c.name; }

class ConvexMeshRejects : public testing::TestWithParam<BadHull> {};

TEST_P(ConvexMeshRejects, PointsThatSpanNoVolume) { EXPECT_EQ(PhysicsWorld::buildConvexMesh(GetParam().points), nullptr); }

// Flat has five points, so a check on the count alone would let it through. NotFinite would be a
// proper tetrahedron but for its one NaN.
INSTANTIATE_TEST_SUITE_P(
    Hulls, ConvexMeshRejects,
    testing::Values(BadHull{"NoPoints", {}}, BadHull{"ThreePoints", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                    BadHull{"Flat", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}}},
                    BadHull{"NotFinite", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}}}),
    [](const testing::TestParamInfo<BadHull>& info) { return info.param.name; });

TEST(TriangleMesh, RejectsIndicesOutsideThePointsAndPartTriangles) {
    const std::vector<btVector3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_NE(PhysicsWorld::buildTriangleMesh(points, {0, 1, 2}), nullptr);
    // Three points allow indices 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(PhysicsWorld::buildTriangleMesh(points, {0, 1, 3}), nullptr);
    EXPECT_EQ(PhysicsWorld::buildTriangleMesh(points, {0, 1, 2, 0}), nullptr);
    // An empty list is a multiple of three, so the whole-triangle rule alone does not reject it.
    EXPECT_EQ(PhysicsWorld::buildTriangleMesh(points, {}), nullptr);
}

}  // namespace
