// The collision geometry of a model. A model that gives none (a flat or collapsed point set,
// triangles without area) ends the game with one error line naming the model file, before any
// body is made from it.
#pragma once

#include "physics/PhysicsMeshes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct GeometryData;

/// The hull of the model; fatal when its points span no volume at `scale`.
std::unique_ptr<ConvexMesh> modelHull(const GeometryData& model, const std::string& modelPath, const glm::vec3& scale);
/// The triangles of the model; fatal when none of them has an area.
std::unique_ptr<TriangleMesh> modelTriangles(const GeometryData& model, const std::string& modelPath);
