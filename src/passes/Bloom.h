// Glow around emissive surfaces: every entity's emission is drawn into an offscreen target, blurred
// along x into a second target, and the composite blurs that along y while adding it onto the
// finished scene in the main render pass. At a reduced resolution (a divisor above 1) the y blur
// is drawn offscreen too, back into the first target, and the composite enlarges that with one
// read per screen pixel.
//
// Where the scene is drawn in a target of its own and its pass writes the emission as it shades
// (`VulkanContext::sceneWritesEmission`), the glow has a third image, the scene's emission at the
// scene's resolution, which the scene target draws into: after the scene's pass the blur reads it
// along x into the second target (at a divisor above 1, straight down to the glow's size), then
// along y back into the first, and the scene's enlargement onto the window adds that glow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <vulkan/vulkan.h>

#include "passes/UsedShare.h"
#include "vulkan/DeviceImage.h"
#include "vulkan/SampledTarget.h"
#include "vulkan/SceneExtent.h"

class VulkanContext;

/// The blur shaders' uniform block (std140).
struct BlurUniforms {
    float blurScale = 1.0f;     ///< tap spacing in texels
    float blurStrength = 2.0f;  ///< factor on the blurred colour, in each of the two passes
};
static_assert(sizeof(BlurUniforms) == 8, "BlurUniforms must match the blur shaders' uniform block");
static_assert(offsetof(BlurUniforms, blurStrength) == 4, "std140 offset");

/// One offscreen target: colour to sample later, and a depth buffer of its own.
struct BloomFramebuffer : SampledTarget {
    VkDescriptorImageInfo descriptor{};  ///< the bloom sampler, the colour view, shader-read-only layout
};

class Bloom {
public:
    /// Records the entities' emission with the pipeline and layout it is handed.
    using EmissionDraw = std::function<void(VkPipelineLayout layout, VkPipeline pipeline)>;

    /// Builds both targets at the scene extent divided by `divisor` (1, 2 or 4), the render
    /// pass, the sampler, the layouts, the pipelines and the two blur sets, and uploads the blur
    /// uniforms.
    explicit Bloom(VulkanContext* context, uint32_t divisor = 1);
    /// Waits for the device and releases everything it built; the blur sets go with the pool.
    ~Bloom();
    Bloom(const Bloom&) = delete;
    Bloom& operator=(const Bloom&) = delete;

    // The frame's recording, in the frame's order. Each offscreen pass begins and ends here.
    /// The emission pass: clears both attachments of the first target and, over the part the
    /// scene's frame draws, has `drawEmission` record the entities' emission into it.
    void recordEmission(VkCommandBuffer commandBuffer, const SceneFrame& scene, const EmissionDraw& drawEmission) const;
    /// The blur's offscreen passes: along x into the second target and, at a reduced resolution,
    /// along y back into the first (which the x blur has finished reading).
    void recordBlur(VkCommandBuffer commandBuffer, const SceneFrame& scene) const;
    /// Where the scene's pass writes the emission, after it: along x from the scene's emission
    /// into the second target, along y back into the first, ready for `SceneTarget`'s enlargement.
    void recordBlurOfSceneEmission(VkCommandBuffer commandBuffer, const SceneFrame& scene) const;
    /// Inside the scene's render pass under way: blurs the glow along y (or, at a reduced
    /// resolution, enlarges the blurred glow) and adds it onto the scene's extent.
    void recordComposite(VkCommandBuffer commandBuffer, const SceneFrame& scene) const;

    /// Sets the blur's tap spacing for the scene's frame, so that the glow keeps its width on the
    /// window whatever the scene's resolution and the divisor.
    void spaceTapsForScene(const SceneFrame& scene);
    /// Writes the blur's settings into its uniform buffer.
    void uploadBlurUniforms();
    /// The window changed size: the targets (and the scene's emission) are made anew at the scene's
    /// new largest extent, the sets pointed at them; the pipelines stay. The device must be idle.
    void resize();
    /// Replaces the blur's settings and uploads them.
    void setBlur(const BlurUniforms& uniforms);
    const BlurUniforms& blur() const { return blurUniforms; }
    /// The part of the targets the scene's frame draws: its extent divided by the divisor (the
    /// top-left corner; all of it unless the scene is drawn below its largest size).
    VkExtent2D drawnExtent(const SceneFrame& scene) const;
    /// The share of the targets' width and height the scene's frame draws, for the enlarging composite.
    UsedShare usedShare(const SceneFrame& scene) const;
    /// The targets' size: the scene's largest extent divided by the divisor.
    VkExtent2D targetExtent() const { return {width, height}; }
    uint32_t resolutionDivisor() const { return divisor; }

    /// Drawn below the scene's resolution, with the y blur offscreen.
    bool reducedResolution() const { return divisor > 1; }
    /// The scene's pass writes the emission (into `sceneEmissionView`), so there is no emission
    /// pass and no composite in the scene's pass: the enlargement adds the glow. The context's
    /// `sceneWritesEmission`, fixed at start.
    bool emissionInScenePass() const;
    /// The scene's emission at the scene's largest extent, the scene target's second colour
    /// attachment; null unless `emissionInScenePass`.
    VkImageView sceneEmissionView() const { return sceneEmission.view; }
    /// The first target, which holds the glow blurred along both axes after
    /// `recordBlurOfSceneEmission` (or after `recordBlur` at a reduced resolution).
    VkImageView glowView() const { return targets[0].color.view; }
    /// The emission pass's target, for reading it back (transfer source, shader-read-only layout
    /// after the pass).
    VkImage emissionTargetImage() const { return targets[0].color.image; }

private:
    /// The constructor's work.
    void build();
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
    void createSampler();
    void createTarget(BloomFramebuffer& target, VkFormat depthFormat);
    void createLayouts();
    void createPipelines();
    VkDescriptorSet createBlurSet(const VkDescriptorImageInfo& source);
    /// Points `set` at the blur's uniforms and `source`.
    void writeBlurSet(VkDescriptorSet set, const VkDescriptorImageInfo& source);
    /// The targets (and the scene's emission) at the scene's largest extent over the divisor.
    void createTargets();
    /// Begins the bloom's render pass on `target`, clearing it, with the viewport over the part
    /// the scene's frame draws.
    void beginPass(VkCommandBuffer commandBuffer, const BloomFramebuffer& target, const SceneFrame& scene) const;
    /// One full-screen blur step in a pass of its own: reads `source`, writes `target`.
    void blurInto(VkCommandBuffer commandBuffer, const BloomFramebuffer& target, VkDescriptorSet source,
                  VkPipeline pipeline, const SceneFrame& scene) const;

    VulkanContext* context;  ///< not owned

    VkBuffer blurUniformBuffer = VK_NULL_HANDLE;  ///< made by the framework
    VkDescriptorBufferInfo blurUniformDescriptor{};

    VkPipelineCache pipelineCache = VK_NULL_HANDLE;
    BlurUniforms blurUniforms;

    VkPipeline offscreenBlurPipeline = VK_NULL_HANDLE;  ///< along x, into target 1
    /// The scene's emission only: along x from the scene's resolution into target 1.
    VkPipeline sceneEmissionBlurPipeline = VK_NULL_HANDLE;
    VkPipeline compositeBlurPipeline = VK_NULL_HANDLE;  ///< along y, added onto the main pass
    VkPipeline emissionPipeline = VK_NULL_HANDLE;       ///< entities' emission into target 0
    /// Reduced resolution or the scene's emission: along y, target 1 back into target 0.
    VkPipeline offscreenVerticalBlurPipeline = VK_NULL_HANDLE;
    /// Reduced resolution only: target 0 enlarged and added onto the main pass.
    VkPipeline upsamplePipeline = VK_NULL_HANDLE;

    VkPipelineLayout blurPipelineLayout = VK_NULL_HANDLE;
    VkPipelineLayout emissionPipelineLayout = VK_NULL_HANDLE;  ///< matches the entities' emissive sets

    VkFormat depthFormat = VK_FORMAT_UNDEFINED;  ///< of the targets' depth
    VkDescriptorSet blurSetA = VK_NULL_HANDLE;  ///< reads target 0
    VkDescriptorSet blurSetB = VK_NULL_HANDLE;  ///< reads target 1
    VkDescriptorSet sceneEmissionSet = VK_NULL_HANDLE;  ///< reads the scene's emission

    VkDescriptorSetLayout blurSetLayout = VK_NULL_HANDLE;
    VkDescriptorSetLayout emissionSetLayout = VK_NULL_HANDLE;

    uint32_t divisor = 1;  ///< of the scene extent
    uint32_t width = 0;    ///< the scene's largest extent, divided by `divisor`
    uint32_t height = 0;

    VkRenderPass renderPass = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;

    BloomFramebuffer targets[2];  ///< 0: emission, 1: horizontally blurred
    DeviceImage sceneEmission;    ///< drawn by the scene's pass, at the scene's largest extent
    VkDescriptorImageInfo sceneEmissionDescriptor{};
};
