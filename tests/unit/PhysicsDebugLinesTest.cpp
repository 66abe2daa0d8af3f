// The physics debug view's line collection: shapes give their edges once, planes their outline
// within the course, contacts a cross and a normal.
#include "physics/PhysicsDebugLines.h"

#include "GeneratedModels.h"
#include "PhysicsTestSupport.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>

namespace {

btVector3 toVector(const DebugLineVertex& vertex) {
    return {vertex.position[0], vertex.position[1], vertex.position[2]};
}

// A point must lie within the box on all axes and on a face on at least one. The first loop is
// needed because a point in the plane of a face can still be far outside the box.
bool onBoxBoundary(const btVector3& p, const LineBox& box, btScalar tolerance = 1e-3f) {
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < box.min[axis] - tolerance || p[axis] > box.max[axis] + tolerance) {
            return false;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(p[axis] - box.min[axis]) <= tolerance || std::abs(p[axis] - box.max[axis]) <= tolerance) {
            return true;
        }
    }
    return false;
}

// Draws a line in the color and reads back what was stored, so the tests need not know how a color
// is packed.
uint32_t packed(const btVector3& color) {
    PhysicsDebugLines lines;
    lines.drawLine({0, 0, 0}, {1, 0, 0}, color);
    return lines.vertices().front().color;
}

// Vertices come in pairs, one pair per line, so the loop steps by two and looks at the start
// vertex only.
size_t linesOfColor(const PhysicsDebugLines& lines, const btVector3& color) {
    const uint32_t wanted = packed(color);
    size_t count = 0;
    for (size_t i = 0; i < lines.vertices().size(); i += 2) {
        count += lines.vertices()[i].color == wanted ? 1 : 0;
    }
    return count;
}

// Actors are locals of the test bodies and are therefore destroyed before the world they live in.
class PhysicsDebugLinesTest : public testing::Test {
protected:
    PhysicsWorld world;
    ProbeEntity entity;
    PhysicsDebugLines lines;
};

TEST_F(PhysicsDebugLinesTest, ABoxHullGivesItsTwelveEdgesAtItsPose) {
    DynamicActor box = createBox(world, {1, 2, 3}, {10, 0, 0}, 1.0f, obstacleFilterData, &entity);
    collectMovingLines(world.dynamicsWorld(), lines);
    // Aborts on a wrong count, since the pairwise walk below assumes complete edges.
    ASSERT_EQ(lines.lineCount(), 12u);
    for (size_t i = 0; i < lines.vertices().size(); i += 2) {
        const btVector3 a = toVector(lines.vertices()[i]);
        const btVector3 b = toVector(lines.vertices()[i + 1]);
        // Every edge runs along one axis between two corners of the placed box.
        const btVector3 d = (b - a).absolute();
        // Counts the axes along which the edge extends; a diagonal of a face would give 2.
        const int changed = (d.x() > 1e-3f) + (d.y() > 1e-3f) + (d.z() > 1e-3f);
        EXPECT_EQ(changed, 1);
        for (const btVector3& p : {a, b}) {
            // The box is centred at x = 10 with half extents 1, 2 and 3, so each end must lie
            // exactly that far from the centre on every axis.
            EXPECT_NEAR(std::abs(p.x() - 10), 1.0f, 1e-3f);
            EXPECT_NEAR(std::abs(p.y()), 2.0f, 1e-3f);
            EXPECT_NEAR(std::abs(p.z()), 3.0f, 1e-3f);
        }
    }
    EXPECT_EQ(linesOfColor(lines, debugColors::container), 12u);
}

// Both boxes have the same shape and differ in position and filter data, so the color has to
// follow from the filter data.
TEST_F(PhysicsDebugLinesTest, TheShipHullHasItsOwnColour) {
    DynamicActor ship = createBox(world, {1, 1, 1}, {0, 0, 0}, 1.0f, playerFilterData, &entity);
    DynamicActor container = createBox(world, {1, 1, 1}, {5, 0, 0}, 1.0f, obstacleFilterData, &entity);
    collectMovingLines(world.dynamicsWorld(), lines);
    EXPECT_EQ(linesOfColor(lines, debugColors::ship), 12u);
    EXPECT_EQ(linesOfColor(lines, debugColors::container), 12u);
}

TEST_F(PhysicsDebugLinesTest, AStaticBoxMeshGivesItsTriangleEdgesOnce) {
    StaticActor station = createStaticBox(world, {1, 1, 1}, {0, 0, 0}, obstacleFilterData, nullptr);
    collectFixedLines(world.dynamicsWorld(), {}, courseBox(), lines);
    // Twelve box edges and one diagonal per face.
    EXPECT_EQ(lines.lineCount(), 18u);
    EXPECT_EQ(linesOfColor(lines, debugColors::station), 18u);
    // Emptied so that the next count covers the second collection alone.
    lines.clear();
    collectMovingLines(world.dynamicsWorld(), lines);
    EXPECT_EQ(lines.lineCount(), 0u) << "fixed bodies are not drawn again every frame";
}

TEST_F(PhysicsDebugLinesTest, WallPlanesAreOutlinedWithinTheCourseOnly) {
    // Carries the two planes; its own edges are drawn in the station color and are skipped by the
    // color test below.
    StaticActor station = createStaticBox(world, {1, 1, 1}, {50, -3, 0}, obstacleFilterData, nullptr);
    // A wall across the course at x = 20 (solid towards -x), and a floor at y = -7.
    station.addPlane({20, 0, 0}, glm::quat(1, 0, 0, 0));
    // A plane faces along its local x axis; 90 degrees about z turns that axis to +y, which makes
    // a floor.
    station.addPlane({0, -7, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    const LineBox course = courseBox();
    collectFixedLines(world.dynamicsWorld(), {}, course, lines);
    ASSERT_EQ(linesOfColor(lines, debugColors::wall), 8u) << "two rectangles";
    const uint32_t wall = packed(debugColors::wall);
    for (const DebugLineVertex& vertex : lines.vertices()) {
        if (vertex.color == wall) {
            // Planes are infinite, so the outline has to be clipped: its corners may lie only on
            // the surface of the course box.
            EXPECT_TRUE(onBoxBoundary(toVector(vertex), course))
                << toVector(vertex).x() << " " << toVector(vertex).y() << " " << toVector(vertex).z();
        }
    }
}

TEST_F(PhysicsDebugLinesTest, TheFinishIsOutlinedAndCrossedInItsOwnColour) {
    // The plane holds the points whose dot product with the normal equals the offset: -x = -155,
    // hence x = 155.
    const HalfSpace finish{btVector3(-1, 0, 0), -155};
    collectFixedLines(world.dynamicsWorld(), {finish}, courseBox(), lines);
    EXPECT_EQ(linesOfColor(lines, debugColors::finish), 6u) << "four sides and two diagonals";
    // The world has no bodies here, so each vertex belongs to the finish and can be checked
    // without looking at its color.
    for (const DebugLineVertex& vertex : lines.vertices()) {
        EXPECT_NEAR(vertex.position[0], 155.0f, 1e-3f);
    }
}

struct OutlineCase {
    const char* name;
    HalfSpace plane;
    // Zero when the plane misses the box or merely touches it, since neither leaves an area to
    // outline.
    size_t corners;
};

class PlaneOutline : public testing::TestWithParam<OutlineCase> {};

TEST_P(PlaneOutline, CornersLieOnThePlaneAndTheBoxInOrder) {
    const OutlineCase& c = GetParam();
    const LineBox box{btVector3(-2, -7, -10), btVector3(155, 2, 10)};
    const std::vector<btVector3> outline = planeOutlineInBox(c.plane, box);
    ASSERT_EQ(outline.size(), c.corners);
    for (const btVector3& p : outline) {
        // The defining equation of the plane, with a tolerance for the rounding of clipped
        // corners.
        EXPECT_NEAR(c.plane.normal.dot(p), c.plane.offset, 1e-2f);
        EXPECT_TRUE(onBoxBoundary(p, box, 1e-2f));
    }
    // In order around the outline: consecutive sides turn the same way about the normal.
    for (size_t i = 0; i + 2 < outline.size() + 2 && outline.size() >= 3; ++i) {
        // The modulo wraps past the last corner, so the turns that close the outline are checked
        // too.
        const btVector3& a = outline[i % outline.size()];
        const btVector3& b = outline[(i + 1) % outline.size()];
        const btVector3& d = outline[(i + 2) % outline.size()];
        // The cross product of two consecutive sides points along the normal for a left turn and
        // against it for a right turn. The small negative limit admits corners that are nearly
        // straight.
        EXPECT_GT((b - a).cross(d - b).dot(c.plane.normal) * (outline.size() > 2 ? 1 : 0), -1e-3f)
            << "corner " << i;
    }
}

// The slanted plane lies one unit short of the corner (155, 2, 10) and cuts only the three edges
// that meet there. The diagonal one, y + z = 0, runs from y = -7 to 2 while z stays within the
// box, so it gives a rectangle. Planes lying on a face, such as y = -7 or x = -2, still give four
// corners, but x + y = 157 meets the box only in the edge at x = 155, y = 2 and gives none.
INSTANTIATE_TEST_SUITE_P(
    PhysicsDebugLines, PlaneOutline,
    testing::Values(OutlineCase{"AcrossTheCourse", {btVector3(1, 0, 0), 70}, 4},
                    OutlineCase{"OnTheFloor", {btVector3(0, 1, 0), -7}, 4},
                    OutlineCase{"OnTheStartWall", {btVector3(-1, 0, 0), 2}, 4},
                    OutlineCase{"SlantedThroughOneCorner", {btVector3(1, 1, 1).normalized(), btVector3(1, 1, 1).normalized().dot(btVector3(155, 2, 10)) - 1}, 3},
                    OutlineCase{"DiagonalThroughTheMiddle", {btVector3(0, 1, 1).normalized(), 0}, 4},
                    OutlineCase{"OutsideTheCourse", {btVector3(1, 0, 0), 200}, 0},
                    OutlineCase{"TouchingOneEdgeOnly", {btVector3(1, 1, 0).normalized(), btVector3(1, 1, 0).normalized().dot(btVector3(155, 2, 0))}, 0}),
    [](const testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsDebugLinesTest, TouchingBodiesShowTheirContactPointsWithNormals) {
    StaticActor floor = createStaticBox(world, {20, 1, 20}, {0, -1, 0}, obstacleFilterData, nullptr);
    // The floor's top is at y = 0 and the box starts with its underside at 0.1, so gravity has to
    // close the gap during the half second of steps below.
    DynamicActor box = createBox(world, {0.5f, 0.5f, 0.5f}, {0, 0.6f, 0}, 1.0f, obstacleFilterData, &entity,
                                 Gravity::On);
    for (int i = 0; i < 30; ++i) {
        world.step(1.0f / 60.0f);
    }
    collectMovingLines(world.dynamicsWorld(), lines);
    const size_t normals = linesOfColor(lines, debugColors::normal);
    EXPECT_GE(normals, 1u) << "a resting box touches the floor";
    // Each contact point adds one normal line and three cross lines, so the ratio holds however
    // many points the solver keeps.
    EXPECT_EQ(linesOfColor(lines, debugColors::contact), 3 * normals) << "a three-line cross per point";
    // The normals point up, out of the floor.
    const uint32_t normal = packed(debugColors::normal);
    for (size_t i = 0; i < lines.vertices().size(); i += 2) {
        if (lines.vertices()[i].color == normal) {
            // The direction runs from the line's first vertex to its second, so a normal drawn the
            // wrong way round would point down and fail.
            const btVector3 direction = toVector(lines.vertices()[i + 1]) - toVector(lines.vertices()[i]);
            EXPECT_GT(direction.normalized().y(), 0.99f);
        }
    }
}

TEST_F(PhysicsDebugLinesTest, SeparateBodiesShowNoContacts) {
    DynamicActor a = createBox(world, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 1.0f, obstacleFilterData, &entity);
    DynamicActor b = createBox(world, {0.5f, 0.5f, 0.5f}, {3, 0, 0}, 1.0f, obstacleFilterData, &entity);
    world.step(1.0f / 60.0f);
    collectMovingLines(world.dynamicsWorld(), lines);
    EXPECT_EQ(linesOfColor(lines, debugColors::normal), 0u);
    // Two boxes of twelve edges each and nothing more; a contact would add lines to this total.
    EXPECT_EQ(lines.lineCount(), 24u);
}

TEST_F(PhysicsDebugLinesTest, TheShipModelsHullStaysAroundTheShip) {
    const GeometryData ship = generatedModelGeometry("spaceship");
    std::vector<btVector3> points;
    for (const glm::vec3& p : ship.positions) {
        points.emplace_back(p.x, p.y, p.z);
    }
    DynamicActor actor = world.createDynamicActor(*PhysicsWorld::buildConvexMesh(points), placedAt({30, 0, 0}, 0.2f), 10.0f,
                                                  playerFilterData, &entity, Gravity::Off);
    collectMovingLines(world.dynamicsWorld(), lines);
    // More than the twelve edges of a box shows that the hull was built from the model's points
    // and not from a bounding box.
    EXPECT_GT(lines.lineCount(), 12u);
    for (const DebugLineVertex& vertex : lines.vertices()) {
        // Measured from the pose the actor was placed at, so a hull left at the origin would fail.
        EXPECT_LT(toVector(vertex).distance(btVector3(30, 0, 0)), 2.0f);
    }
}

/// Standard output of the scope, as lines.
class CapturedOutput {
public:
    // Sends std::cout into the text buffer and keeps the old buffer. The member text must be
    // declared before previous, because the initializer of previous already uses it.
    CapturedOutput() : previous(std::cout.rdbuf(text.rdbuf())) {}
    // Puts the old buffer back before text is destroyed; otherwise std::cout would keep a dangling
    // pointer.
    ~CapturedOutput() { std::cout.rdbuf(previous); }
    // Can be called while the capture is still running, since it splits a copy of the text
    // collected so far.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(text.str());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

/// A ship box running into a container box: one contact report.
std::vector<std::string> linesOfAHeadOnHit(bool printing) {
    PhysicsWorld world;
    ProbeEntity shipProbe, containerProbe;
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 10.0f, playerFilterData, &shipProbe);
    ship.setContactReportThreshold(100.0f);
    DynamicActor container =
        createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(2, 0, 0), 10.0f, obstacleFilterData, &containerProbe);
    // The facing sides are 1 apart, so at speed 5 the ship arrives after about 0.2 s, well within
    // the 60 steps.
    ship.setLinearVelocity({5, 0, 0});
    world.setReportPrinting(printing);
    // Starts after the setup, so only the output of the steps is collected.
    CapturedOutput output;
    for (int i = 0; i < 60; ++i) {
        world.step(1.0f / 60.0f);
    }
    // Guards the run with printing off: without it, empty output could just mean that the boxes
    // never met.
    EXPECT_FALSE(shipProbe.forces.empty()) << "the hit was reported";
    return output.lines();
}

TEST(PhysicsReportPrinting, EachContactReportIsOneLineWhileOn) {
    const std::vector<std::string> lines = linesOfAHeadOnHit(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("PHYSICS: contact report: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("ship"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("container"), std::string::npos) << lines[0];
    // The same hit with printing off; the helper itself checks that the report still reached the
    // ship's entity.
    EXPECT_TRUE(linesOfAHeadOnHit(false).empty());
}

TEST(PhysicsReportPrinting, TriggerEventsAreOneLineEachWhileOn) {
    PhysicsWorld world;
    ProbeEntity stationProbe;
    StaticActor station = createStaticBox(world, {1, 1, 1}, {0, -100, 0}, obstacleFilterData, nullptr);
    // Half a turn about y points the plane's x axis to -x, so the trigger region lies beyond x =
    // 10. The station box itself is far below, out of the ship's way.
    station.addTriggerPlane({10, 0, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)), &stationProbe);
    // The ship has no entity here, yet the expected lines name it, so the name must not depend on
    // one.
    DynamicActor ship = createBox(world, {0.5f, 0.5f, 0.5f}, glm::vec3(0.0f), 1.0f, playerFilterData, nullptr);
    world.setReportPrinting(true);
    CapturedOutput output;
    // At 9 the box reaches only 9.5 and stays outside, at 10 it enters, at 12 it remains inside
    // without a new event, and at 8 it leaves.
    for (float x : {9.0f, 10.0f, 12.0f, 8.0f}) {
        ship.setGlobalPose(btTransform(btQuaternion::getIdentity(), btVector3(x, 0, 0)));
        world.step(1.0f / 60.0f);
    }
    // The probe counts entering and leaving alike, so one pass gives 2.
    EXPECT_EQ(stationProbe.triggers, 2);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(output.lines(), (std::vector<std::string>{"PHYSICS: trigger: the ship entered the finish",
                                                         "PHYSICS: trigger: the ship left the finish"}));
}

}  // namespace
