// The 3-D scene drawn below the window's resolution. With a render scale under 1 the entities, the
// sky box, the fields and the glow are drawn into an offscreen colour and depth target of the
// scene extent, and one full-screen triangle enlarges the colour onto the swapchain image, where
// the HUD is then drawn at full resolution. The target is drawn through the context's scene render
// pass, for which the pipelines that draw the scene are made.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

#include "vulkan/SampledTarget.h"
#include "vulkan/SceneExtent.h"

class VulkanContext;

class SceneTarget {
public:
    /// Builds the target and its framebuffer, the sampler and the enlarging pipeline
    /// when the context's scene extent is smaller than the window; otherwise nothing.
    explicit SceneTarget(VulkanContext* context);
    /// Waits for the device and releases everything it built.
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Whether the scene is drawn here (and enlarged) rather than straight into the swapchain image.
    bool active() const { return target.framebuffer != VK_NULL_HANDLE; }

    /// Begins the target's render pass over the whole target, clearing to `clearValues` (colour,
    /// depth); the scene is drawn into its top-left corner, at its frame's extent.
    void begin(VkCommandBuffer commandBuffer, const VkClearValue clearValues[2]) const;
    /// Inside the framework's render pass: draws the corner of the target's colour that `scene`
    /// used over the whole viewport set by the caller.
    void drawEnlarged(VkCommandBuffer commandBuffer, const SceneFrame& scene) const;

    VkExtent2D extent{};  ///< the scene's largest extent

private:
    void build();
    void release();
    void createTarget();
    void createPipeline();

    VulkanContext* context;  ///< not owned
    SampledTarget target;
    VkSampler sampler = VK_NULL_HANDLE;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;  ///< from the context's pool, freed with it
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
};
