// Convex hulls of point clouds and the mass properties of the solid they enclose.
#pragma once

#include <LinearMath/btTransform.h>

#include <vector>

/// Volume, centre of mass and principal inertia of a solid hull of uniform density.
struct HullMassProperties {
    btScalar volume = 0;
    btTransform principal;     ///< centre of mass and principal axes, in the frame of the points
    btVector3 inertiaPerMass;  ///< inertia about the principal axes divided by the mass
};

/// The vertices of the hull of `points`; empty when the points are fewer than four, not finite or
/// span no volume.
std::vector<btVector3> convexHullVertices(const std::vector<btVector3>& points);

/// Mass properties of the hull of `points`; volume 0 when they span none.
HullMassProperties hullMassProperties(const std::vector<btVector3>& points);
