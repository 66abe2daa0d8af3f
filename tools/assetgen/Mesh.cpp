/*
 * Builds indexed triangle meshes by appending: vertices go in first, and triangles then refer to
 * them by the index addVertex returned. A group records only where it starts, so beginGroup must
 * be called before the group's triangles are added.
 */
#include "Mesh.h"

#include <cmath>

namespace assetgen {

void Mesh::beginGroup(const std::string& name) { groups.push_back({name, triangleCount()}); }

uint32_t Mesh::addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  vertices.push_back({position, normal, uv});
  return uint32_t(vertices.size() - 1);
}

void Mesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const glm::vec3& pa = vertices[a].position;
  const glm::vec3& pb = vertices[b].position;
  const glm::vec3& pc = vertices[c].position;
  // Compares positions, not indices, because corners that meet at a pole can be separate vertices
  // with different texture coordinates. A skipped triangle does not count in triangleCount.
  if (pa == pb || pb == pc || pa == pc) return;
  indices.insert(indices.end(), {a, b, c});
}

void Mesh::transformFrom(size_t firstVertex, const glm::mat3& rotation, const glm::vec3& offset) {
  for (size_t i = firstVertex; i < vertices.size(); ++i) {
    vertices[i].position = rotation * vertices[i].position + offset;
    vertices[i].normal = glm::normalize(rotation * vertices[i].normal);
  }
}

glm::mat3 rotation(float angle, const glm::vec3& axis) {
  const glm::vec3 a = glm::normalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  // Columns of the Rodrigues rotation matrix.
  return glm::mat3(glm::vec3(t * a.x * a.x + c, t * a.x * a.y + s * a.z, t * a.x * a.z - s * a.y),
                   glm::vec3(t * a.x * a.y - s * a.z, t * a.y * a.y + c, t * a.y * a.z + s * a.x),
                   glm::vec3(t * a.x * a.z + s * a.y, t * a.y * a.z - s * a.x, t * a.z * a.z + c));
}

} // namespace assetgen
