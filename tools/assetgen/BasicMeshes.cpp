// The force-field quad and the sky-box cube.
#include "Models.h"
#include "Shapes.h"

namespace assetgen {

Mesh buildField() {
  Mesh mesh;
  mesh.beginGroup("field");
  // u along +X, v along -Z, so cross(du, dv) = +Y.
  const glm::vec3 n(0, 1, 0);
  const uint32_t a = mesh.addVertex({-1, 0, 1}, n, {0, 0});
  const uint32_t b = mesh.addVertex({1, 0, 1}, n, {1, 0});
  const uint32_t c = mesh.addVertex({1, 0, -1}, n, {1, 1});
  const uint32_t d = mesh.addVertex({-1, 0, -1}, n, {0, 1});
  mesh.addTriangle(a, b, c);
  mesh.addTriangle(a, c, d);
  return mesh;
}

Mesh buildCube() {
  Mesh mesh;
  mesh.beginGroup("cube");
  // One unit cell per face; the sky box samples its cube map by direction, not by these.
  addTiledBox(mesh, glm::vec3(-1), glm::vec3(1), 2.0f, [](BoxFace) { return UvRect{0, 0, 1, 1}; });
  return mesh;
}

} // namespace assetgen
