// Reads generated maps back by sampling them in a tiny compute pass: the maps are made without
// transfer-source usage, so sampling (with their own sampler) is the way to look into them.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

namespace vorn::test {

enum class MapKind { Cube, Flat };

/// One look-up: a direction (cube) or texture coordinates in xy (flat), and the level of detail.
struct MapQuery {
    glm::vec3 coordinates;
    float lod = 0.0f;
};

/// `textureLod` of the map at every query, in order (rgba).
std::vector<glm::vec4> sampleMap(VulkanContext& context, const VkDescriptorImageInfo& map, MapKind kind,
                                 const std::vector<MapQuery>& queries);

}  // namespace vorn::test
