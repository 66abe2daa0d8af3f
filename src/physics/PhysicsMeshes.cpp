/*
 * Copies a mesh's vertex positions one for one, so indices into the positions address the same
 * points.
 */
#include "physics/PhysicsMeshes.h"

#include "assets/VulkanGeometry.h"

std::vector<btVector3> toPhysicsPoints(const GeometryData& geometry) {
    std::vector<btVector3> points;
    points.reserve(geometry.positions.size());
    for (const glm::vec3& p : geometry.positions) {
        points.emplace_back(p.x, p.y, p.z);
    }
    return points;
}
