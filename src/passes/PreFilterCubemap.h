// The pre-filtered specular cube of the split-sum approximation: level m holds the environment
// convolved with the GGX lobe of roughness m / (levels − 1) (512 × 512, 10 levels).
#pragma once

#include "assets/Texture.h"
#include "assets/VulkanGeometry.h"
#include "passes/GeneratedMap.h"
#include "passes/GenerationQuality.h"

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

/// The 72-byte push block of the pre-filter pipeline.
struct PreFilterPushBlock {
    glm::mat4 mvp{0.0f};
    float roughness = 0.0f;    ///< perceptual roughness; the shader's GGX alpha is its square
    uint32_t sampleCount = 0;  ///< GGX importance samples per texel
};
static_assert(sizeof(PreFilterPushBlock) == 72, "the shaders read a 72-byte push block");

/// Samples per texel: 32 on both paths.
uint32_t preFilterSampleCount(GenerationQuality quality);

class PreFilterCubemap {
public:
    /// Generates the cube from `environment` (a cube view and sampler in shader-read-only layout).
    PreFilterCubemap(VulkanContext* context, const VkDescriptorImageInfo& environment, const GpuGeometry& cube,
                     GenerationQuality quality = GenerationQuality::Fast);
    ~PreFilterCubemap();
    PreFilterCubemap(const PreFilterCubemap&) = delete;
    PreFilterCubemap& operator=(const PreFilterCubemap&) = delete;

    /// The cube image and its view (all levels).
    Texture texture() const { return map->texture(); }
    const VkDescriptorImageInfo& descriptor() const { return map->descriptor; }

private:
    VulkanContext* context;
    std::optional<GeneratedMap> map;
};
