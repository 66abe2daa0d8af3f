/*
 * Collects the physics world's shapes and contacts as coloured line vertices. Both collect
 * functions install the PhysicsDebugLines object as the world's debug drawer, let Bullet call its
 * drawLine for hulls and meshes, and then put the previous drawer back. Planes have no edges, so
 * planeOutlineInBox cuts them to a box and drawLoop draws the result. All lines end in drawLine,
 * which drops segments already seen; the lines pile up over several calls until clear is called.
 */
#include "physics/PhysicsDebugLines.h"

#include "physics/FilterWords.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>

namespace {

// Contact crosses and normals, in metres: visible at the camera's usual distance.
constexpr btScalar kContactCrossSize = 0.15f;
constexpr btScalar kNormalLength = 0.6f;
// Manifold points further apart than this are kept by Bullet but not touching.
constexpr btScalar kTouchingDistance = 0.01f;
// Plane tests on box corners: a corner this close counts as on the plane.
constexpr btScalar kOnPlane = 1e-4f;

// Red sits in the lowest byte and alpha is always 255: the finish colour (1, 0.2, 1) becomes
// 0xFFFF33FF. Clamping keeps a value above 1 from spilling into the next channel.
uint32_t packColor(const btVector3& color) {
    auto channel = [](btScalar value) {
        return static_cast<uint32_t>(std::lround(std::clamp(value, btScalar(0), btScalar(1)) * 255.0f));
    };
    return channel(color.x()) | (channel(color.y()) << 8) | (channel(color.z()) << 16) | (255u << 24);
}

DebugLineVertex vertexOf(const btVector3& position, uint32_t color) {
    return {{position.x(), position.y(), position.z()}, color};
}

// Compares x, then y, then z, which gives the two ends of a segment one order whichever way it is
// drawn.
bool lexicographicallyBefore(const btVector3& a, const btVector3& b) {
    if (a.x() != b.x()) return a.x() < b.x();
    if (a.y() != b.y()) return a.y() < b.y();
    return a.z() < b.z();
}

// The modulo joins the last corner to the first. An empty outline draws nothing.
void drawLoop(const std::vector<btVector3>& corners, const btVector3& color, PhysicsDebugLines& lines) {
    for (size_t i = 0; i < corners.size(); ++i) {
        lines.drawLine(corners[i], corners[(i + 1) % corners.size()], color);
    }
}

}  // namespace

LineBox courseBox() { return {btVector3(-2, -7, -10), btVector3(155, 2, 10)}; }

size_t PhysicsDebugLines::SegmentHash::operator()(const Segment& segment) const {
    size_t hash = 0;
    for (float value : segment) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        hash = hash * 1000003u ^ std::hash<uint32_t>()(bits);
    }
    return hash;
}

void PhysicsDebugLines::drawLine(const btVector3& from, const btVector3& to, const btVector3& color) {
    // Faces share their edges, so most edges of a hull or mesh come twice.
    const bool ordered = lexicographicallyBefore(from, to);
    const btVector3& a = ordered ? from : to;
    const btVector3& b = ordered ? to : from;
    // The comparison is exact and the key holds no colour, so a repeated segment keeps the colour
    // it was first drawn with.
    if (!seen.insert(Segment{a.x(), a.y(), a.z(), b.x(), b.y(), b.z()}).second) {
        return;
    }
    const uint32_t packed = packColor(color);
    lineVertices.push_back(vertexOf(from, packed));
    lineVertices.push_back(vertexOf(to, packed));
}

void PhysicsDebugLines::drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar, int,
                                         const btVector3& color) {
    // Half the size to each side of the point makes every arm 0.15 long in total.
    const btScalar h = kContactCrossSize / 2;
    for (const btVector3& axis : {btVector3(h, 0, 0), btVector3(0, h, 0), btVector3(0, 0, h)}) {
        drawLine(pointOnB - axis, pointOnB + axis, color);
    }
    // The normal has its own fixed colour; the colour passed in applies to the cross only.
    drawLine(pointOnB, pointOnB + normalOnB * kNormalLength, debugColors::normal);
}

void PhysicsDebugLines::reportErrorWarning(const char* warning) {
    std::cout << "PHYSICS: Bullet: " << warning << std::endl;
}

void PhysicsDebugLines::clear() {
    // Both must be emptied together: with seen left filled, drawLine would refuse the same
    // segments next time.
    lineVertices.clear();
    seen.clear();
}

// Gathers the points where the plane meets the box's edges, then sorts them by angle around their
// centre to get a closed outline.
std::vector<btVector3> planeOutlineInBox(const HalfSpace& plane, const LineBox& box) {
    btVector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose the maximum in x, y and z: corner 5 has the largest
        // x and z and the smallest y.
        corners[i] = btVector3((i & 1) ? box.max.x() : box.min.x(), (i & 2) ? box.max.y() : box.min.y(),
                               (i & 4) ? box.max.z() : box.min.z());
    }
    std::vector<btVector3> points;
    auto addPoint = [&points](const btVector3& p) {
        for (const btVector3& q : points) {
            // A corner on the plane is found from each of its three edges; points closer than 1 mm
            // (1e-6 squared) count as one.
            if (q.distance2(p) < 1e-6f) {
                return;
            }
        }
        points.push_back(p);
    };
    // The twelve edges join corners that differ in one coordinate bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // The edge was already visited from the corner without this bit; skipping it leaves 12
            // of the 24 combinations.
            if (i & bit) {
                continue;
            }
            const btVector3& a = corners[i];
            const btVector3& b = corners[i | bit];
            const btScalar da = plane.normal.dot(a) - plane.offset;
            const btScalar db = plane.normal.dot(b) - plane.offset;
            if (std::abs(da) <= kOnPlane) addPoint(a);
            if (std::abs(db) <= kOnPlane) addPoint(b);
            if ((da < -kOnPlane && db > kOnPlane) || (da > kOnPlane && db < -kOnPlane)) {
                // The signed distances give the crossing: da = -1 and db = 3 put it a quarter of
                // the way from a to b. They differ by more than 2 × kOnPlane here, so the division
                // is never by zero.
                addPoint(a + (b - a) * (da / (da - db)));
            }
        }
    }
    // One or two points mean that the plane only touches a corner or an edge.
    if (points.size() < 3) {
        return {};
    }
    btVector3 centre(0, 0, 0);
    for (const btVector3& p : points) {
        centre += p;
    }
    centre /= static_cast<btScalar>(points.size());
    btVector3 u, v;
    // Two axes within the plane to measure the angles in; btPlaneSpace1 expects a unit normal. The
    // cut through a box is convex and contains its centre, so the order by angle follows its
    // border.
    btPlaneSpace1(plane.normal.normalized(), u, v);
    std::sort(points.begin(), points.end(), [&](const btVector3& p, const btVector3& q) {
        return std::atan2((p - centre).dot(v), (p - centre).dot(u)) < std::atan2((q - centre).dot(v), (q - centre).dot(u));
    });
    return points;
}

void collectFixedLines(btCollisionWorld& world, const std::vector<HalfSpace>& triggers, const LineBox& box,
                       PhysicsDebugLines& lines) {
    btIDebugDraw* previous = world.getDebugDrawer();
    world.setDebugDrawer(&lines);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (!object->isStaticObject()) {
            continue;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE) {
            const auto* planeShape = static_cast<const btStaticPlaneShape*>(shape);
            const btVector3 normal = pose.getBasis() * planeShape->getPlaneNormal();
            // Moves the plane equation into world coordinates: a constant of 0 at a pose with x =
            // 5 and the normal along +X gives an offset of 5.
            const HalfSpace wall{normal, planeShape->getPlaneConstant() + normal.dot(pose.getOrigin())};
            drawLoop(planeOutlineInBox(wall, box), debugColors::wall, lines);
        } else {
            world.debugDrawObject(pose, shape, debugColors::station);
        }
    }
    // Left in place, the world would keep a pointer to lines, which may not outlive this call for
    // long.
    world.setDebugDrawer(previous);
    for (const HalfSpace& trigger : triggers) {
        const std::vector<btVector3> outline = planeOutlineInBox(trigger, box);
        drawLoop(outline, debugColors::finish, lines);
        // Crossed, so the finish reads as a surface rather than a frame.
        if (outline.size() >= 4) {
            // Joins each corner of the first half to the one half the outline further on: the two
            // diagonals for four corners, three lines for six. A triangle has no diagonals.
            const size_t half = outline.size() / 2;
            for (size_t k = 0; k < half; ++k) {
                lines.drawLine(outline[k], outline[k + half], debugColors::finish);
            }
        }
    }
}

void collectMovingLines(btCollisionWorld& world, PhysicsDebugLines& lines) {
    btIDebugDraw* previous = world.getDebugDrawer();
    world.setDebugDrawer(&lines);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (object->isStaticObject()) {
            continue;
        }
        // The ship is recognised by a user index equal to the player's group, 1; other moving
        // bodies are drawn as containers.
        const bool ship = object->getUserIndex() == playerFilterData.word0;
        world.debugDrawObject(object->getWorldTransform(), object->getCollisionShape(),
                              ship ? debugColors::ship : debugColors::container);
    }
    world.setDebugDrawer(previous);

    btDispatcher* dispatcher = world.getDispatcher();
    // The contacts come from the last collision detection; nothing is detected anew here.
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The distance is negative when the bodies overlap, so those points pass too, while a
            // gap of 0.02 is left out.
            if (point.getDistance() <= kTouchingDistance) {
                lines.drawContactPoint(point.getPositionWorldOnB(), point.m_normalWorldOnB, point.getDistance(),
                                       point.getLifeTime(), debugColors::contact);
            }
        }
    }
}
