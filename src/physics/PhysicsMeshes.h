// Collision geometry as the physics world builds it from model geometry.
#pragma once

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

struct GeometryData;

/// The hull vertices of a model, in model units; the actor applies the entity's local scale.
struct ConvexMesh {
    std::vector<btVector3> vertices;
};

/// A model's triangles, copied, in model units; the actor applies the entity's local scale.
struct TriangleMesh {
    std::vector<btVector3> points;
    std::vector<uint32_t> indices;  ///< three per triangle
};

/// The positions of a mesh as physics points, element by element.
std::vector<btVector3> toPhysicsPoints(const GeometryData& geometry);
