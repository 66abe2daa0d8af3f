// The collision geometry of an entity's model. A model that gives none (a flat or collapsed point
// set, triangles without area) ends the game with one error line naming the model file, before
// any body is made from it.
#pragma once

#include "physics/PhysicsMeshes.h"

#include <memory>

class EEntity;

/// The hull of the entity's model; fatal when its points span no volume at the entity's scale.
std::unique_ptr<ConvexMesh> modelHull(const EEntity& entity);
/// The triangles of the entity's model; fatal when none of them has an area.
std::unique_ptr<TriangleMesh> modelTriangles(const EEntity& entity);
