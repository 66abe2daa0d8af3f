// The vertex streams every mesh pipeline reads: positions, normals and texture coordinates, each
// from its own buffer, as the entities' GPU meshes hold them.
#pragma once

#include <vector>

#include <vulkan/vulkan.h>

/// Bindings 0, 1, 2 at per-vertex rate with strides 12, 12 and 8.
inline std::vector<VkVertexInputBindingDescription> meshVertexBindings() {
    return {{0, 12, VK_VERTEX_INPUT_RATE_VERTEX}, {1, 12, VK_VERTEX_INPUT_RATE_VERTEX}, {2, 8, VK_VERTEX_INPUT_RATE_VERTEX}};
}

/// Locations 0, 1, 2 from bindings 0, 1, 2: position and normal (three floats), texture coordinate (two).
inline std::vector<VkVertexInputAttributeDescription> meshVertexAttributes() {
    return {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0}, {1, 1, VK_FORMAT_R32G32B32_SFLOAT, 0}, {2, 2, VK_FORMAT_R32G32_SFLOAT, 0}};
}
