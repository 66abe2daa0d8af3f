/*
 * Turns a model's points and triangles into collision meshes and ends the program when the result
 * would be unusable. Both builders work alike: build the mesh, test it for null first and then for
 * real extent, and report the model's path on failure. Callers can therefore dereference what they
 * get without a check.
 */
#include "bodies/ModelCollision.h"

#include "Utils.h"
#include "assets/VulkanGeometry.h"
#include "physics/BulletConversions.h"
#include "physics/ConvexHull.h"
#include "physics/PhysicsWorld.h"

#include <string>
#include <vector>

namespace {

const char* const kUnit = "ModelCollision";

[[noreturn]] void reportUnusableModel(const std::string& modelPath, const std::string& fault, int line) {
    vornReportFatalError("model \"" + modelPath + "\" " + fault, kUnit, line);
}

// Measures a scaled copy, as the hull itself is built and returned unscaled; a scale of 0 along
// one axis flattens a good hull to no volume.
bool hasVolumeAtScale(const ConvexMesh& hull, const glm::vec3& scale) {
    std::vector<btVector3> scaled;
    scaled.reserve(hull.vertices.size());
    for (const btVector3& v : hull.vertices) {
        scaled.push_back(v * toBullet(scale));
    }
    return hullMassProperties(scaled).volume > 0;
}

bool hasTriangleWithArea(const TriangleMesh& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const btVector3& a = mesh.points[mesh.indices[i]];
        const btVector3& b = mesh.points[mesh.indices[i + 1]];
        const btVector3& c = mesh.points[mesh.indices[i + 2]];
        // The cross product's length is twice the triangle's area, so corners on one line, such as
        // x = 0, 1 and 2 on the X axis, give 0.
        if ((b - a).cross(c - a).length2() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<ConvexMesh> modelHull(const GeometryData& model, const std::string& modelPath, const glm::vec3& scale) {
    auto hull = PhysicsWorld::buildConvexMesh(toPhysicsPoints(model));
    if (!hull || !hasVolumeAtScale(*hull, scale)) {
        reportUnusableModel(modelPath, "gives no convex hull for a body: its points span no volume", __LINE__);
    }
    return hull;
}

std::unique_ptr<TriangleMesh> modelTriangles(const GeometryData& model, const std::string& modelPath) {
    auto mesh = PhysicsWorld::buildTriangleMesh(toPhysicsPoints(model), model.indices);
    if (!mesh || !hasTriangleWithArea(*mesh)) {
        reportUnusableModel(modelPath, "gives no collision mesh: none of its triangles has an area", __LINE__);
    }
    return mesh;
}
