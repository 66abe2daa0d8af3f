#pragma once
// Shape builders shared by the model generators. Every builder emits closed or edge-matching
// pieces with counter-clockwise outward winding and texture coordinates whose orientation agrees
// with the winding (no mirrored islands), because the game's shaders build the tangent frame from
// screen-space derivatives of the texture coordinates.
#include "Mesh.h"

#include <functional>

namespace assetgen {

struct SurfacePoint {
  glm::vec3 position;
  glm::vec3 normal;
};

/// A grid surface over indices i in [0, nu], j in [0, nv]; `at` gives position and smooth normal.
/// Winding follows (i, j) -> (i + 1, j) -> (i + 1, j + 1), so the surface faces along
/// cross(dP/di, dP/dj). The grid is cut into piecesU x piecesV pieces that each map the whole
/// `tile`, which repeats a texture cell along large surfaces (the sampler clamps, so texture
/// coordinates never leave [0, 1]).
void addSurface(Mesh& mesh, int nu, int nv, const std::function<SurfacePoint(int i, int j)>& at,
                const UvRect& tile, int piecesU = 1, int piecesV = 1);

/// A flat polygon fan closing `ring` (points in order); winding is chosen to face `outward`, and
/// the texture is a planar projection onto `tile`.
void addCap(Mesh& mesh, const std::vector<glm::vec3>& ring, const glm::vec3& outward, const UvRect& tile);

/// Faces of an axis-aligned box, in the order the face callback receives them.
enum BoxFace { PosX, NegX, PosY, NegY, PosZ, NegZ };

/// An axis-aligned box whose faces are split into pieces of about `tileSize` units, each piece
/// mapping the whole texture cell that `tileFor(face)` returns. Pieces along one axis are the same
/// on every face, so neighbouring faces share their edge vertices exactly.
void addTiledBox(Mesh& mesh, const glm::vec3& min, const glm::vec3& max, float tileSize,
                 const std::function<UvRect(BoxFace)>& tileFor);

/// A box turned by `rotation` and moved to `centre`, one texture cell per face (for beams and
/// small details).
void addOrientedBox(Mesh& mesh, const glm::vec3& centre, const glm::vec3& halfSize,
                    const glm::mat3& rotation, float tileSize, const std::function<UvRect(BoxFace)>& tileFor);

/// A closed cylinder from `base` along `axis` (unit) with caps; the side repeats `sideTile`
/// `piecesAround` x `piecesAlong` times, the caps use `capTile`.
void addCylinder(Mesh& mesh, const glm::vec3& base, const glm::vec3& axis, float radius, float length,
                 int segments, const UvRect& sideTile, const UvRect& capTile, int piecesAround = 1,
                 int piecesAlong = 1);

/// A torus around `axis` (unit) through `centre`; the tube repeats `tile` `pieces` times around.
void addTorus(Mesh& mesh, const glm::vec3& centre, const glm::vec3& axis, float majorRadius,
              float minorRadius, int majorSegments, int minorSegments, const UvRect& tile, int pieces);

/// Two unit vectors perpendicular to `axis` and to each other, with cross(first, second) = axis.
void perpendicularFrame(const glm::vec3& axis, glm::vec3& first, glm::vec3& second);

} // namespace assetgen
