// Building blocks for GPU tests that draw meshes through the entity descriptor set: quads with
// chosen texture coordinates, small images filled from memory, the entity uniforms and the
// shadow pass as the frame loop records it.
#pragma once

#include "assets/VulkanGeometry.h"
#include "vulkan/DeviceImage.h"
#include "vulkan/EntityUniforms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;
class ShadowMapping;
class EntityGpuResources;

namespace vorn::test {

/// A flat quad from `corner` along `edgeU` and `edgeV`, wound counter-clockwise about its normal
/// cross(edgeU, edgeV). Texture coordinates run from `uvAtCorner` (+ `uvSpan` along the edges).
GeometryData quadGeometry(glm::vec3 corner, glm::vec3 edgeU, glm::vec3 edgeV, glm::vec2 uvAtCorner, glm::vec2 uvSpan);

/// An image with its own device-local memory and a view of all its layers (one mip level), made
/// with the test's own checks; `destroyDeviceImage` destroys it.
DeviceImage createGpuImage(VulkanContext& context, uint32_t width, uint32_t height, uint32_t layers,
                           VkFormat format, VkImageUsageFlags usage, VkImageAspectFlags aspect);

/// A sampled image filled with `texels` (layers one after the other, tightly packed), left in
/// shader-read-only layout; six layers make a cube.
DeviceImage createFilledTexture(VulkanContext& context, uint32_t width, uint32_t height, uint32_t layers,
                                VkFormat format, const void* texels, size_t size, VkImageUsageFlags extraUsage = 0);

/// The record the entity shaders read, for an entity whose model matrix is the identity.
EntityUniforms identityEntityUniforms(const glm::mat4& viewProjection, glm::vec3 cameraPosition);

/// Bindings 0, 1, 2 of the entity's main set: its uniform buffer (filled with `uniforms`) and
/// the context's two light blocks.
void writeUniformBindings(VulkanContext& context, EntityGpuResources& resources, const EntityUniforms& uniforms);

/// The shadow pass of the frame loop: every mesh with the shadow pipeline and `set`.
void recordShadowPass(VkCommandBuffer commandBuffer, ShadowMapping& shadow, VkDescriptorSet set,
                      const std::vector<const GpuGeometry*>& casters);

/// Bindings 3 to 9 of an entity set in plain test values: 10 x 2 maps of grey albedo (0.5), a
/// material map of metallic 0, roughness 0.5 and occlusion 1, no emission, a normal map of five
/// regions, 1 x 1 lighting cubes of 0.1 and a 1 x 1 BRDF table of (0.5, 0.1).
struct EntityMaps {
    explicit EntityMaps(VulkanContext& context);
    ~EntityMaps();
    EntityMaps(const EntityMaps&) = delete;
    EntityMaps& operator=(const EntityMaps&) = delete;

    /// Texture coordinates safely inside normal-map region `region` (no blending with neighbours):
    /// 0 flat, then tilted 45 degrees towards +x, -x, +y and -y of the map.
    static glm::vec2 regionCorner(int region) { return {(2.0f * static_cast<float>(region) + 0.6f) / 10.0f, 0.3f}; }
    static constexpr glm::vec2 kRegionSpan{0.08f, 0.4f};

    std::array<DeviceImage*, 7> all() {
        return {&albedo, &normal, &material, &emission, &irradiance, &prefiltered, &brdf};
    }

    VkDevice device;
    DeviceImage albedo, normal, material, emission, irradiance, prefiltered, brdf;
};

/// Bindings 3 to 10 of `set`, in binding order, the way the entities write them.
void writeImageBindings(VulkanContext& context, VkDescriptorSet set, EntityMaps& maps, const ShadowMapping& shadow);

/// One byte of an 8-bit sRGB texel whose decoded value is `linear`.
uint8_t srgbByte(float linear);

}  // namespace vorn::test
