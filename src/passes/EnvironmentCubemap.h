// The environment cube loaded from the six DDS faces, and the sky box that draws it behind
// everything else in the main pass.
#pragma once

#include "assets/Texture.h"
#include "assets/VulkanGeometry.h"

#include <memory>
#include <vector>

#include <vulkan/vulkan.h>

class EntityGpuResources;
class VulkanContext;
struct EntityUniforms;

class EnvironmentCubemap {
public:
    /// Loads the cube model and the environment faces and builds the sky-box pipeline and set.
    explicit EnvironmentCubemap(VulkanContext* context);
    ~EnvironmentCubemap();
    EnvironmentCubemap(const EnvironmentCubemap&) = delete;
    EnvironmentCubemap& operator=(const EnvironmentCubemap&) = delete;

    /// Makes the shared record a sky-box record (identity model, no camera translation) and
    /// uploads it into the sky box's uniform buffer.
    void updateSkybox(EntityUniforms* uniforms);
    /// Records the sky box into `commandBuffer`, inside the main render pass.
    void drawSkybox(VkCommandBuffer commandBuffer);

    /// The environment's cube view, sampler and shader-read-only layout.
    const VkDescriptorImageInfo& descriptor() const { return environmentDescriptor; }
    /// The unit cube model, uploaded.
    const GpuGeometry& cube() const { return cubeGpuGeometry; }

private:
    /// The constructor's work.
    void build();
    /// Destroys whatever has been made; also undoes a constructor that failed half-way.
    void release();
    void createSkyboxPipeline();
    void createEnvironmentSampler();
    void createSkyboxSet();

    VulkanContext* context;
    GeometryData cubeGeometry;
    GpuGeometry cubeGpuGeometry;
    Texture environment;
    VkSampler environmentSampler = VK_NULL_HANDLE;
    VkDescriptorImageInfo environmentDescriptor{};
    std::unique_ptr<EntityGpuResources> skyboxUniforms;
    std::vector<VkDescriptorSetLayoutBinding> skyboxBindings;
    VkPipeline skyboxPipeline = VK_NULL_HANDLE;
    VkDescriptorSetLayout skyboxSetLayout = VK_NULL_HANDLE;
};
