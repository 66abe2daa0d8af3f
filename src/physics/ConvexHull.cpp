#include "physics/ConvexHull.h"

#include <BulletCollision/CollisionShapes/btConvexTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

namespace {

bool allFinite(const std::vector<btVector3>& points) {
    for (const btVector3& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) {
            return false;
        }
    }
    return true;
}

// A flat or smaller hull has no inside; the computer then returns fewer than four faces.
bool computeHull(const std::vector<btVector3>& points, btConvexHullComputer& hull) {
    if (points.size() < 4 || !allFinite(points)) {
        return false;
    }
    hull.compute(&points[0].x(), static_cast<int>(sizeof(btVector3)), static_cast<int>(points.size()), 0, 0);
    return hull.vertices.size() >= 4 && hull.faces.size() >= 4;
}

}  // namespace

std::vector<btVector3> convexHullVertices(const std::vector<btVector3>& points) {
    btConvexHullComputer hull;
    if (!computeHull(points, hull)) {
        return {};
    }
    return std::vector<btVector3>(&hull.vertices[0], &hull.vertices[0] + hull.vertices.size());
}

HullMassProperties hullMassProperties(const std::vector<btVector3>& points) {
    HullMassProperties properties;
    properties.principal.setIdentity();
    properties.inertiaPerMass.setZero();
    btConvexHullComputer hull;
    if (!computeHull(points, hull)) {
        return properties;
    }
    // A hull shape's own inertia is that of its bounding box; the triangulated hull gives the
    // real volume integrals. Faces are planar polygons, so a fan covers each one.
    btTriangleMesh surface;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& anchor = hull.vertices[first->getSourceVertex()];
        for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
             edge->getTargetVertex() != first->getSourceVertex(); edge = edge->getNextEdgeOfFace()) {
            surface.addTriangle(anchor, hull.vertices[edge->getSourceVertex()], hull.vertices[edge->getTargetVertex()]);
        }
    }
    const btConvexTriangleMeshShape solid(&surface);
    solid.calculatePrincipalAxisTransform(properties.principal, properties.inertiaPerMass, properties.volume);
    if (!(properties.volume > 0) || !std::isfinite(properties.volume)) {
        properties.volume = 0;
    }
    return properties;
}
