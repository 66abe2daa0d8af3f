// The diffuse irradiance cube: the environment integrated over the cosine-weighted hemisphere
// around every direction (64 × 64, 7 levels).
#pragma once

#include "assets/Texture.h"
#include "assets/VulkanGeometry.h"
#include "passes/GeneratedMap.h"
#include "passes/GenerationQuality.h"

#include <optional>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

/// The 72-byte push block of the irradiance pipeline.
struct IrradiancePushBlock {
    glm::mat4 mvp{0.0f};
    float phiStep = 0.0f;    ///< azimuth step of the integration (radians)
    float thetaStep = 0.0f;  ///< polar step of the integration (radians)
};
static_assert(sizeof(IrradiancePushBlock) == 72, "the shaders read a 72-byte push block");

/// The angular steps: 2π/180 and (π/2)/64 for the reference; coarser for the fast path, whose
/// shader then reads a correspondingly more filtered level of the environment.
IrradiancePushBlock irradianceSteps(GenerationQuality quality);

class IrradianceCubemap {
public:
    /// Generates the cube from `environment` (a cube view and sampler in shader-read-only layout),
    /// drawing `cube` (the unit cube model) for every face and level.
    IrradianceCubemap(VulkanContext* context, const VkDescriptorImageInfo& environment, const GpuGeometry& cube,
                      GenerationQuality quality = GenerationQuality::Fast);
    ~IrradianceCubemap();
    IrradianceCubemap(const IrradianceCubemap&) = delete;
    IrradianceCubemap& operator=(const IrradianceCubemap&) = delete;

    /// The cube image and its view (all levels).
    Texture texture() const { return map->texture(); }
    /// View, sampler and shader-read-only layout.
    const VkDescriptorImageInfo& descriptor() const { return map->descriptor; }
    /// Level 0's width and height, and the format (a four-channel float one).
    uint32_t size() const { return map->description.extent; }
    VkFormat format() const { return map->description.format; }

private:
    VulkanContext* context;
    std::optional<GeneratedMap> map;
};
