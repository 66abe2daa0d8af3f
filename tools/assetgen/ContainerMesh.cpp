// Cargo container: a box with chamfered edges. Main faces map to the side, roof and door cells of
// the container texture; chamfers and corners to the frame cell.
#include "Atlas.h"
#include "Models.h"
#include "Shapes.h"

namespace assetgen {

namespace {
using namespace containeratlas;

constexpr glm::vec3 kHalf(3.0f, 1.3f, 1.3f);
constexpr float kBevel = 0.1f;

// Main face with outward normal n, s along `sAxis`, t along `tAxis` (cross(sAxis, tAxis) = n).
void addMainFace(Mesh& mesh, const glm::vec3& n, const glm::vec3& sAxis, const glm::vec3& tAxis, const AtlasCell& cell) {
  const glm::vec3 inner = kHalf - glm::vec3(kBevel);
  const float d = glm::dot(glm::abs(n), kHalf);
  const float es = glm::dot(glm::abs(sAxis), inner), et = glm::dot(glm::abs(tAxis), inner);
  const UvRect tile = cell.uv(kSize, kMargin);
  auto corner = [&](float s, float t) {
    return mesh.addVertex(n * d + sAxis * (s * es) + tAxis * (t * et), n, tile.at(0.5f * (s + 1), 0.5f * (t + 1)));
  };
  const uint32_t a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), e = corner(-1, 1);
  mesh.addTriangle(a, b, c);
  mesh.addTriangle(a, c, e);
}

// Flat convex polygon around the origin's side it faces.
void addChamfer(Mesh& mesh, const std::vector<glm::vec3>& ring) {
  glm::vec3 centre(0);
  for (const glm::vec3& p : ring) centre += p;
  glm::vec3 n = glm::normalize(glm::cross(ring[1] - ring[0], ring[2] - ring[0]));
  if (glm::dot(n, centre) < 0) n = -n;
  addCap(mesh, ring, n, kFrame.uv(kSize, kMargin));
}

// Point where a corner (signs sx, sy, sz) meets the main face across `axis` (0 x, 1 y, 2 z).
glm::vec3 cornerPoint(const glm::vec3& sign, int axis) {
  glm::vec3 p = (kHalf - glm::vec3(kBevel)) * sign;
  p[axis] = kHalf[axis] * sign[axis];
  return p;
}
} // namespace

Mesh buildContainer() {
  Mesh mesh;
  mesh.beginGroup("container");
  addMainFace(mesh, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, kSide);
  addMainFace(mesh, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, kSide);
  addMainFace(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, kRoof);
  addMainFace(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, kRoof);
  addMainFace(mesh, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, kEnd);
  addMainFace(mesh, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, kEnd);
  // Chamfer strips along the twelve edges: the edge between faces a and b runs along axis c.
  for (int c = 0; c < 3; ++c) {
    const int a = (c + 1) % 3, b = (c + 2) % 3;
    for (float sa : {-1.0f, 1.0f}) {
      for (float sb : {-1.0f, 1.0f}) {
        glm::vec3 lo(0), hi(0);
        lo[a] = hi[a] = sa;
        lo[b] = hi[b] = sb;
        lo[c] = -1;
        hi[c] = 1;
        addChamfer(mesh, {cornerPoint(lo, a), cornerPoint(hi, a), cornerPoint(hi, b), cornerPoint(lo, b)});
      }
    }
  }
  // Corner triangles.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const glm::vec3 s(sx, sy, sz);
        addChamfer(mesh, {cornerPoint(s, 0), cornerPoint(s, 1), cornerPoint(s, 2)});
      }
  return mesh;
}

} // namespace assetgen
