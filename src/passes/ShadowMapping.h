// The shadow map of the one directional light: a depth image with its render pass and
// framebuffer, the depth-only pipeline that draws the shadow casters with their own entity
// descriptor sets, the sampler the main pass reads it through, and the light's matrix.
#pragma once

#include "passes/ShadowLight.h"
#include "vulkan/DeviceBuffer.h"

#include <cstdint>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

class ShadowMapping {
public:
    /// Builds the depth target (`mapSize` texels square), the sampler, the render pass, the light
    /// buffer and the pipeline.
    explicit ShadowMapping(VulkanContext* context, uint32_t mapSize = kDefaultMapSize);
    /// Waits for the device and releases everything it built.
    ~ShadowMapping();
    ShadowMapping(const ShadowMapping&) = delete;
    ShadowMapping& operator=(const ShadowMapping&) = delete;

    /// Places the light `lightDirection` × distance before `focus`; writes `lightMatrix` and the
    /// light uniform buffer. Once per frame, while no frame is in flight.
    void updateLight(glm::vec3 lightDirection, glm::vec3 focus);

    /// One attachment image with its own memory.
    struct FrameBufferAttachment {
        VkImage image = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        VkImageView view = VK_NULL_HANDLE;
    };
    /// The shadow map and what renders into it.
    struct OffscreenPass {
        int32_t width = 0;
        int32_t height = 0;
        VkFramebuffer frameBuffer = VK_NULL_HANDLE;
        FrameBufferAttachment depth;
        VkRenderPass renderPass = VK_NULL_HANDLE;
        VkSampler depthSampler = VK_NULL_HANDLE;
    };

    VulkanContext* context;  ///< not owned
    VkPipelineCache pipelineCache = VK_NULL_HANDLE;

    const VkFilter mapFilter = VK_FILTER_LINEAR;  ///< used when the depth format allows it
    const VkFormat depthFormat = VK_FORMAT_D32_SFLOAT;
    static constexpr uint32_t kDefaultMapSize = 2048;
    const uint32_t mapSize;
    const ShadowLightFrustum lightFrustum;  ///< near 20, far 200, distance 50, 45 degrees

    glm::mat4 lightMatrix{0.0f};     ///< the light's projection × view; zero until the first update
    DeviceBuffer lightUniformBuffer;  ///< 64 bytes: `lightMatrix`, mapped for its whole life

    float depthBiasConstant = 1.25f;  ///< rasterizer depth bias of the shadow pass
    float depthBiasSlope = 1.75f;

    VkPipeline shadowPipeline = VK_NULL_HANDLE;
    VkPipelineLayout shadowPipelineLayout = VK_NULL_HANDLE;  ///< the entity set layout as set 0
    /// Sampler, view and depth-stencil-read-only layout: binding 10 of every entity set.
    VkDescriptorImageInfo shadowMapDescriptor{};

    OffscreenPass offscreenPass;

private:
    /// The constructor's work.
    void build();
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
    void createOffscreenTarget();
    void createRenderPass();
    void createPipeline();
};
