/*
 * Builds grids, caps, boxes, cylinders and tori by appending vertices and triangles to a mesh the
 * caller owns. Curved shapes describe themselves as a function of two grid indices and leave
 * vertex and index generation to addSurface, while boxes go face by face through addBoxFace.
 * Pieces don't share vertices, because each restarts its texture coordinates; they join without
 * gaps only because the same position is recomputed from identical inputs. Keep that exactness
 * when changing the arithmetic, since nothing here welds vertices afterwards.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Rounds piece * n / pieces to the nearest grid index, with 0 and n as the exact ends. For n = 10
// and 3 pieces the cuts are 0, 3, 7, 10.
int splitPoint(int piece, int pieces, int n) { return (piece * n + pieces / 2) / pieces; }
} // namespace

void addSurface(Mesh& mesh, int nu, int nv, const std::function<SurfacePoint(int, int)>& at,
                const UvRect& tile, int piecesU, int piecesV) {
  // With no more pieces than grid steps, every piece spans at least one step, so the divisions for
  // s and t below never divide by zero. Both nu and nv must be at least 1.
  piecesU = std::clamp(piecesU, 1, nu);
  piecesV = std::clamp(piecesV, 1, nv);
  for (int pu = 0; pu < piecesU; ++pu) {
    const int i0 = splitPoint(pu, piecesU, nu), i1 = splitPoint(pu + 1, piecesU, nu);
    for (int pv = 0; pv < piecesV; ++pv) {
      const int j0 = splitPoint(pv, piecesV, nv), j1 = splitPoint(pv + 1, piecesV, nv);
      const int cols = i1 - i0 + 1;
      const uint32_t first = uint32_t(mesh.vertices.size());
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
          // Grid lines between pieces are visited twice, ending one piece at s or t = 1 and
          // starting the next at 0. `at` must return the same point both times or a crack opens.
          const SurfacePoint p = at(i, j);
          const float s = float(i - i0) / float(i1 - i0), t = float(j - j0) / float(j1 - j0);
          mesh.addVertex(p.position, p.normal, tile.at(s, t));
        }
      }
      for (int j = 0; j < j1 - j0; ++j) {
        for (int i = 0; i < i1 - i0; ++i) {
          // Corners run a (i, j), b (i + 1, j), c (i + 1, j + 1), d (i, j + 1); both triangles
          // share the diagonal a-c and the same winding.
          const uint32_t a = first + uint32_t(j * cols + i), b = a + 1;
          const uint32_t c = a + uint32_t(cols) + 1, d = a + uint32_t(cols);
          mesh.addTriangle(a, b, c);
          mesh.addTriangle(a, c, d);
        }
      }
    }
  }
}

void perpendicularFrame(const glm::vec3& axis, glm::vec3& first, glm::vec3& second) {
  // The helper must not be nearly parallel to the axis, or the cross product would shrink towards
  // zero and could not be normalised. For axis +X this yields first = -Z and second = +Y.
  const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  first = glm::normalize(glm::cross(helper, axis));
  second = glm::cross(axis, first);
}

// The fan starts from the average of the ring points, so the ring must be non-empty and every edge
// visible from that average, as in a convex outline.
void addCap(Mesh& mesh, const std::vector<glm::vec3>& ring, const glm::vec3& outward, const UvRect& tile) {
  glm::vec3 centre(0);
  for (const glm::vec3& p : ring) centre += p;
  centre /= float(ring.size());
  const glm::vec3 n = glm::normalize(outward);
  glm::vec3 tangent, bitangent;
  perpendicularFrame(n, tangent, bitangent);
  // One extent serves both directions, so the texture isn't stretched: the farthest point reaches
  // the tile's edge and the centre lands at 0.5, 0.5. The tiny starting value avoids dividing by
  // zero for a collapsed ring.
  float extent = 1e-6f;
  for (const glm::vec3& p : ring) {
    extent = std::max(extent, std::fabs(glm::dot(p - centre, tangent)));
    extent = std::max(extent, std::fabs(glm::dot(p - centre, bitangent)));
  }
  auto uvOf = [&](const glm::vec3& p) {
    return tile.at(0.5f + 0.5f * glm::dot(p - centre, tangent) / extent,
                   0.5f + 0.5f * glm::dot(p - centre, bitangent) / extent);
  };
  const uint32_t c = mesh.addVertex(centre, n, uvOf(centre));
  std::vector<uint32_t> ids;
  // The rim gets its own vertices with the flat cap normal, which keeps the edge to the adjoining
  // side hard.
  for (const glm::vec3& p : ring) ids.push_back(mesh.addVertex(p, n, uvOf(p)));
  // The ring may run either way round; pick the winding that faces `outward`.
  glm::vec3 area(0);
  // The sum is twice the ring's area vector, so its sign against the normal tells the direction of
  // the whole ring even if a single triangle is degenerate.
  for (size_t k = 0; k < ring.size(); ++k) area += glm::cross(ring[k] - centre, ring[(k + 1) % ring.size()] - centre);
  const bool reverse = glm::dot(area, n) < 0;
  for (size_t k = 0; k < ids.size(); ++k) {
    const uint32_t a = ids[k], b = ids[(k + 1) % ids.size()];
    if (reverse) mesh.addTriangle(c, b, a);
    else mesh.addTriangle(c, a, b);
  }
}

namespace {
std::vector<float> splitAxis(float lo, float hi, float tileSize) {
  // The tile size is only a target: a length of 6 with size 2.5 gives 2.4, rounded to 2 pieces of
  // 3. Short boxes still get one piece.
  const int n = std::max(1, int(std::lround((hi - lo) / tileSize)));
  std::vector<float> v(size_t(n) + 1);
  // The last value is hi itself, not a computed sum that might round differently, so faces meeting
  // at that edge match exactly.
  for (int k = 0; k <= n; ++k) v[size_t(k)] = k == n ? hi : lo + (hi - lo) * float(k) / float(n);
  return v;
}

// One face of a box as a grid of pieces over two coordinate lists. `point(a, b)` builds the
// position from one value of each list; s runs along the first list, t along the second, and
// cross(ds, dt) is the face normal.
void addBoxFace(Mesh& mesh, const std::vector<float>& sList, const std::vector<float>& tList,
                const std::function<glm::vec3(float, float)>& point, const glm::vec3& normal, const UvRect& tile) {
  for (size_t a = 0; a + 1 < sList.size(); ++a) {
    for (size_t b = 0; b + 1 < tList.size(); ++b) {
      // Four fresh vertices per piece, since neighbours need different texture coordinates at the
      // same corner.
      const uint32_t v00 = mesh.addVertex(point(sList[a], tList[b]), normal, tile.at(0, 0));
      const uint32_t v10 = mesh.addVertex(point(sList[a + 1], tList[b]), normal, tile.at(1, 0));
      const uint32_t v11 = mesh.addVertex(point(sList[a + 1], tList[b + 1]), normal, tile.at(1, 1));
      const uint32_t v01 = mesh.addVertex(point(sList[a], tList[b + 1]), normal, tile.at(0, 1));
      mesh.addTriangle(v00, v10, v11);
      mesh.addTriangle(v00, v11, v01);
    }
  }
}

std::vector<float> reversed(std::vector<float> v) {
  std::reverse(v.begin(), v.end());
  return v;
}
} // namespace

void addTiledBox(Mesh& mesh, const glm::vec3& min, const glm::vec3& max, float tileSize,
                 const std::function<UvRect(BoxFace)>& tileFor) {
  const std::vector<float> xs = splitAxis(min.x, max.x, tileSize);
  const std::vector<float> ys = splitAxis(min.y, max.y, tileSize);
  const std::vector<float> zs = splitAxis(min.z, max.z, tileSize);
  // s and t directions per face, chosen so that cross(s, t) is the outward normal.
  addBoxFace(mesh, reversed(zs), ys, [&](float z, float y) { return glm::vec3(max.x, y, z); }, {1, 0, 0}, tileFor(PosX));
  // The z list runs forward here because cross(+Z, +Y) is -X; the opposite face reverses it to get
  // cross(-Z, +Y) = +X.
  addBoxFace(mesh, zs, ys, [&](float z, float y) { return glm::vec3(min.x, y, z); }, {-1, 0, 0}, tileFor(NegX));
  addBoxFace(mesh, xs, reversed(zs), [&](float x, float z) { return glm::vec3(x, max.y, z); }, {0, 1, 0}, tileFor(PosY));
  addBoxFace(mesh, xs, zs, [&](float x, float z) { return glm::vec3(x, min.y, z); }, {0, -1, 0}, tileFor(NegY));
  addBoxFace(mesh, xs, ys, [&](float x, float y) { return glm::vec3(x, y, max.z); }, {0, 0, 1}, tileFor(PosZ));
  addBoxFace(mesh, reversed(xs), ys, [&](float x, float y) { return glm::vec3(x, y, min.z); }, {0, 0, -1}, tileFor(NegZ));
}

void addOrientedBox(Mesh& mesh, const glm::vec3& centre, const glm::vec3& halfSize, const glm::mat3& rotation,
                    float tileSize, const std::function<UvRect(BoxFace)>& tileFor) {
  // Remember where this box starts so that the transform leaves earlier geometry alone. Building
  // it about the origin makes the rotation turn it around its own centre.
  const size_t first = mesh.vertices.size();
  addTiledBox(mesh, -halfSize, halfSize, tileSize, tileFor);
  mesh.transformFrom(first, rotation, centre);
}

void addCylinder(Mesh& mesh, const glm::vec3& base, const glm::vec3& axis, float radius, float length,
                 int segments, const UvRect& sideTile, const UvRect& capTile, int piecesAround, int piecesAlong) {
  glm::vec3 e1, e2;
  perpendicularFrame(axis, e1, e2);
  const int along = std::max(1, piecesAlong);
  auto radial = [&](int i) {
    // The modulo sends the closing column back to angle 0, so the seam's two edges coincide
    // exactly instead of differing by the rounding of a full turn.
    const float angle = kTwoPi * float(i % segments) / float(segments);
    return std::cos(angle) * e1 + std::sin(angle) * e2;
  };
  // i runs around (counter-clockwise about the axis) and j along the axis: cross(di, dj) points out.
  addSurface(mesh, segments, along, [&](int i, int j) {
    const glm::vec3 r = radial(i);
    // The last row uses the length directly, matching the top cap's ring computed below.
    const float h = j == along ? length : length * float(j) / float(along);
    return SurfacePoint{base + axis * h + r * radius, r};
  }, sideTile, piecesAround, along);
  // The rings omit the repeated closing point because addCap wraps round itself. Both run
  // counter-clockwise about the axis, so addCap reverses the winding for the bottom one.
  std::vector<glm::vec3> bottom, top;
  for (int i = 0; i < segments; ++i) {
    bottom.push_back(base + radial(i) * radius);
    top.push_back(base + axis * length + radial(i) * radius);
  }
  addCap(mesh, bottom, -axis, capTile);
  addCap(mesh, top, axis, capTile);
}

void addTorus(Mesh& mesh, const glm::vec3& centre, const glm::vec3& axis, float majorRadius, float minorRadius,
              int majorSegments, int minorSegments, const UvRect& tile, int pieces) {
  glm::vec3 e1, e2;
  perpendicularFrame(axis, e1, e2);
  // i runs around the main circle, j around the tube, so cross(di, dj) points away from the
  // tube's centre line.
  addSurface(mesh, majorSegments, minorSegments, [&](int i, int j) {
    // Both indices wrap, since the surface closes on itself in both directions and needs no caps.
    const float a = kTwoPi * float(i % majorSegments) / float(majorSegments);
    const float b = kTwoPi * float(j % minorSegments) / float(minorSegments);
    const glm::vec3 radial = std::cos(a) * e1 + std::sin(a) * e2;
    // The normal doubles as the offset from the tube's centre line: b = 0 gives the outermost
    // circle, a quarter turn the side facing along the axis. It has unit length only if the axis
    // does.
    const glm::vec3 n = std::cos(b) * radial + std::sin(b) * axis;
    return SurfacePoint{centre + radial * majorRadius + n * minorRadius, n};
  }, tile, pieces, 1);
}

} // namespace assetgen
