// The shadow map of the one directional light: a depth image with its render passes and
// framebuffer, the depth-only pipeline that draws the shadow casters with their own entity
// descriptor sets, the sampler the main pass reads it through, and the light's matrix. The map is
// twice as wide as tall, its width along the course, and the light stays anchored while the
// camera's focus flies through its middle. While the light stands still, the depth of the casters
// that never move is kept in a second image and copied in each frame, so that only the moving
// casters are drawn again.
#pragma once

#include "passes/ShadowAnchor.h"
#include "passes/ShadowLight.h"
#include "passes/ShadowSampler.h"
#include "passes/StillCasterDepth.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/DeviceImage.h"

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;

class ShadowMapping {
public:
    /// Builds the depth target (`mapSize` texels tall, twice that wide where the device allows), the
    /// sampler, the render pass, the light buffer and the pipeline.
    explicit ShadowMapping(VulkanContext* context, uint32_t mapSize = kDefaultMapSize);
    /// Waits for the device and releases everything it built.
    ~ShadowMapping();
    ShadowMapping(const ShadowMapping&) = delete;
    ShadowMapping& operator=(const ShadowMapping&) = delete;

    /// Places the light `lightDirection` × distance before its anchor, which moves only when the
    /// camera's `focus` leaves the middle of the map (see ShadowAnchor); writes `lightMatrix` and
    /// the light uniform buffer. Once per frame, while no frame is in flight.
    void updateLight(glm::vec3 lightDirection, glm::vec3 focus);

    /// Records this frame's shadow pass for the light of the last `updateLight`. `drawCasters`
    /// draws the casters it is asked for with the shadow pipeline (viewport, scissor and depth bias
    /// are set); `sceneGeneration` changes whenever an entity joins or leaves the scene. The map
    /// is left ready for sampling. Returns how the map was made.
    ShadowPassPlan recordPass(VkCommandBuffer commandBuffer, uint64_t sceneGeneration,
                              const std::function<void(ShadowCasters)>& drawCasters);

    /// The shadow map and what renders into it.
    struct OffscreenPass {
        int32_t width = 0;
        int32_t height = 0;
        VkFramebuffer frameBuffer = VK_NULL_HANDLE;
        DeviceImage depth;
        VkRenderPass renderPass = VK_NULL_HANDLE;
        VkSampler depthSampler = VK_NULL_HANDLE;
        VkSampler comparingSampler = VK_NULL_HANDLE;  ///< with hardware_shadow_compare only
    };

    VulkanContext* context;  ///< not owned
    VkPipelineCache pipelineCache = VK_NULL_HANDLE;

    const VkFilter mapFilter = VK_FILTER_LINEAR;  ///< used when the depth format allows it
    const VkFormat depthFormat = kShadowMapFormat;
    static constexpr uint32_t kDefaultMapSize = 2048;
    const uint32_t mapSize;   ///< the map's height in texels
    const uint32_t mapWidth;  ///< its width, along the light's right axis
    const ShadowLightFrustum lightFrustum;  ///< near 20, far 200, distance 50, 45 degrees, as wide as the map

    glm::mat4 lightMatrix{0.0f};     ///< the light's projection × view; zero until the first update
    glm::vec3 lightFocus{0.0f};      ///< where the light of the last update looks
    DeviceBuffer lightUniformBuffer;  ///< 64 bytes: `lightMatrix`, mapped for its whole life

    float depthBiasConstant = 1.25f;  ///< rasterizer depth bias of the shadow pass
    float depthBiasSlope = 1.75f;

    VkPipeline shadowPipeline = VK_NULL_HANDLE;
    VkPipelineLayout shadowPipelineLayout = VK_NULL_HANDLE;  ///< the entity set layout as set 0
    /// Sampler (no compare), view and depth-stencil-read-only layout.
    VkDescriptorImageInfo shadowMapDescriptor{};
    /// The same map through the comparing sampler, made when the context's entity shading compares
    /// by the sampler (hardware_shadow_compare); else the same as `shadowMapDescriptor`.
    VkDescriptorImageInfo comparedShadowMapDescriptor{};
    /// Binding 10 of every entity set, for the entity shader the context compiles: one of the two above.
    const VkDescriptorImageInfo& entityShadowMapDescriptor() const { return comparedShadowMapDescriptor; }

    OffscreenPass offscreenPass;

private:
    /// The depth of the casters that never move, kept while the light stands still, and what
    /// draws it and draws over its copy.
    struct StillCasterPass {
        DeviceImage depth;
        VkFramebuffer frameBuffer = VK_NULL_HANDLE;
        VkRenderPass keepRenderPass = VK_NULL_HANDLE;  ///< clears, ends ready to be copied from
        VkRenderPass loadRenderPass = VK_NULL_HANDLE;  ///< on the map: starts from the copy
        StillCasterDepth plans;
    };

    /// The constructor's work.
    void build();
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
    void createOffscreenTarget();
    DeviceImage createDepthAttachment(VkImageUsageFlags usage);
    VkFramebuffer createFramebuffer(VkRenderPass renderPass, VkImageView view);
    void createRenderPasses();
    void createPipeline();
    void beginPass(VkCommandBuffer commandBuffer, VkRenderPass renderPass, VkFramebuffer frameBuffer);
    void copyKeptDepthIntoMap(VkCommandBuffer commandBuffer);

    StillCasterPass stillCasters;
    ShadowAnchor anchor;
};
