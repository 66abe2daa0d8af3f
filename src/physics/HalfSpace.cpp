/*
 * Derives a normal and offset from a plane's pose and tests placed points against them; the first
 * point inside ends the search, and no points gives false.
 */
#include "physics/HalfSpace.h"

HalfSpace halfSpaceBehindPlane(const btTransform& pose) {
    const btVector3 normal = pose.getBasis().getColumn(0);
    return {normal, normal.dot(pose.getOrigin())};
}

bool anyPointInside(const HalfSpace& space, const btVector3* points, int count, const btTransform& transform) {
    for (int i = 0; i < count; ++i) {
        if (space.normal.dot(transform * points[i]) <= space.offset) {
            return true;
        }
    }
    return false;
}
