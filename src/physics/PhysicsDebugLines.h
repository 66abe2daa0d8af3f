// Bullet's debug drawer, collecting the world's lines for the debug view instead of drawing them:
// hulls and meshes as their edges (each edge once), the planes as their outline within the
// course, contact points as a small cross with the normal.
#pragma once

#include "physics/HalfSpace.h"

#include <LinearMath/btIDebugDraw.h>

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

class btCollisionWorld;

/// One end of a line: a world position and a colour packed as R8G8B8A8.
struct DebugLineVertex {
    float position[3];
    uint32_t color;
};

/// An axis-aligned box in world coordinates.
struct LineBox {
    btVector3 min;
    btVector3 max;
};

/// The course the walls are drawn within (the station's corridor).
LineBox courseBox();

/// Colours of the view.
namespace debugColors {
inline const btVector3 ship{0.2f, 1.0f, 1.0f};
inline const btVector3 container{0.3f, 1.0f, 0.3f};
inline const btVector3 station{0.55f, 0.6f, 0.85f};
inline const btVector3 wall{1.0f, 0.55f, 0.1f};
inline const btVector3 finish{1.0f, 0.2f, 1.0f};
inline const btVector3 contact{1.0f, 1.0f, 0.0f};
inline const btVector3 normal{1.0f, 0.15f, 0.15f};
}  // namespace debugColors

class PhysicsDebugLines : public btIDebugDraw {
public:
    /// Adds the line unless the same segment (either direction) was added before.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    /// A cross at the point and the normal from it, whatever the distance and lifetime.
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    /// Two vertices per line.
    const std::vector<DebugLineVertex>& vertices() const { return lineVertices; }
    size_t lineCount() const { return lineVertices.size() / 2; }
    void clear();

private:
    using Segment = std::array<float, 6>;
    struct SegmentHash {
        size_t operator()(const Segment& segment) const;
    };

    int debugMode = DBG_DrawWireframe | DBG_DrawContactPoints;
    std::vector<DebugLineVertex> lineVertices;
    std::unordered_set<Segment, SegmentHash> seen;
};

/// The corners of the plane's part inside the box, in order around it; empty when the plane
/// misses the box or only touches an edge or a corner.
std::vector<btVector3> planeOutlineInBox(const HalfSpace& plane, const LineBox& box);

/// The fixed bodies: meshes as triangle edges, wall planes as their outline within `box`, and
/// the trigger planes' outlines in the finish colour. Bullet's own plane drawing (a huge cross) is
/// not used.
void collectFixedLines(btCollisionWorld& world, const std::vector<HalfSpace>& triggers, const LineBox& box,
                       PhysicsDebugLines& lines);

/// The moving bodies' hulls (the ship's in its own colour) and every touching contact point.
void collectMovingLines(btCollisionWorld& world, PhysicsDebugLines& lines);
