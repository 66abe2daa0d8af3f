// The 3-D scene drawn below the window's resolution. With a render scale under 1 the entities, the
// sky box and the fields are drawn into an offscreen colour and depth target of the scene extent,
// and one full-screen triangle enlarges the colour onto the swapchain image, where the HUD is then
// drawn at full resolution. The target is drawn through the context's scene render pass, for which
// the pipelines that draw the scene are made. Where that pass also writes the glow's emission (into
// the glow's image of it, a third attachment), the same triangle adds the blurred glow as it
// enlarges; otherwise the glow is drawn into the target inside the scene's pass.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

#include "vulkan/SampledTarget.h"
#include "vulkan/SceneExtent.h"

class Bloom;
class VulkanContext;

class SceneTarget {
public:
    /// Builds the target and its framebuffer, the sampler and the enlarging pipelines when the
    /// context's scene extent is smaller than the window; otherwise nothing. The glow's images are
    /// `bloom`'s, which must outlive this.
    SceneTarget(VulkanContext* context, const Bloom& bloom);
    /// Waits for the device and releases everything it built.
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Whether the scene is drawn here (and enlarged) rather than straight into the swapchain image.
    bool active() const { return target.framebuffer != VK_NULL_HANDLE; }

    /// Begins the target's render pass over the whole target, clearing to `clearValues` (colour,
    /// depth) and the emission, where there is one, to black; the scene is drawn into its top-left
    /// corner, at its frame's extent.
    void begin(VkCommandBuffer commandBuffer, const VkClearValue clearValues[2]) const;
    /// Inside the framework's render pass: draws the corner of the target's colour that `scene`
    /// used over the whole viewport set by the caller; `withGlow` adds the corner of the glow's
    /// first target that the glow used (blurred by `Bloom::recordBlurOfSceneEmission`), and is
    /// only for a scene pass that writes the emission.
    void drawEnlarged(VkCommandBuffer commandBuffer, const SceneFrame& scene, bool withGlow = false) const;

    VkExtent2D extent{};  ///< the scene's largest extent

private:
    void build();
    void release();
    void createTarget();
    void createPipeline();

    VulkanContext* context;  ///< not owned
    const Bloom* bloom;      ///< not owned
    SampledTarget target;
    VkSampler sampler = VK_NULL_HANDLE;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;  ///< from the context's pool, freed with it
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;      ///< the scene alone
    VkPipeline glowPipeline = VK_NULL_HANDLE;  ///< the scene and the glow; where the scene's pass writes the emission
};
