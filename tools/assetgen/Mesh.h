#pragma once
// Triangle meshes as the generator builds them: one vertex per distinct corner (position, normal,
// texture coordinate), counter-clockwise triangles seen from outside, and named groups that the
// OBJ writer emits as objects.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// Texture coordinates follow the OBJ convention: u to the right, v upwards (v = 1 is the image's
/// first row).
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshGroup {
  std::string name;
  size_t firstTriangle;
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshGroup> groups;

  /// Starts a named group; the following triangles belong to it.
  void beginGroup(const std::string& name);
  uint32_t addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
  /// Adds a triangle unless two of its corners coincide (poles of closed surfaces).
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);
  size_t triangleCount() const { return indices.size() / 3; }
  /// Moves and turns every vertex added from index `firstVertex` on (rigid transforms only, so
  /// windings and texture orientations stay as built).
  void transformFrom(size_t firstVertex, const glm::mat3& rotation, const glm::vec3& offset);
};

/// A rectangle of texture space in OBJ coordinates (u right, v up).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  /// Maps local (s, t) in [0, 1] onto the rectangle.
  glm::vec2 at(float s, float t) const { return {u0 + s * (u1 - u0), v0 + t * (v1 - v0)}; }
  /// The rectangle shrunk by `margin` on every side (keeps filtering inside an atlas cell).
  UvRect inset(float margin) const { return {u0 + margin, v0 + margin, u1 - margin, v1 - margin}; }
};

/// Rotation of `angle` radians about a unit axis.
glm::mat3 rotation(float angle, const glm::vec3& axis);

} // namespace assetgen
