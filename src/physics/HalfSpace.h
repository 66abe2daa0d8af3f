// The solid side of a plane, tested against a hull's vertices without margins.
#pragma once

#include <LinearMath/btTransform.h>

/// The points x with normal · x ≤ offset.
struct HalfSpace {
    btVector3 normal;
    btScalar offset = 0;
};

/// The solid side of a plane shape placed at `pose`: opposite the shape's +X axis.
HalfSpace halfSpaceBehindPlane(const btTransform& pose);

/// True when at least one of the points, placed by `transform`, lies in the half-space.
bool anyPointInside(const HalfSpace& space, const btVector3* points, int count, const btTransform& transform);
