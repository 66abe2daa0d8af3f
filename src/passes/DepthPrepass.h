// A depth-only pass over the opaque entities at the start of the main render pass. The entity
// shader then runs once per pixel, for the nearest surface, instead of once for every surface
// drawn over that pixel. On a software rasteriser that shader is most of the frame, and the
// station is drawn over itself several times; a GPU removes hidden surfaces well enough on its own,
// so the pass is only drawn on a CPU device.
#pragma once

#include <cstdint>

#include "Utils.h"

#include <vulkan/vulkan.h>

class VulkanContext;
struct RenderSwitches;

class DepthPrepass {
public:
    /// Builds the pipelines when `enabled` is set and the device is a CPU; otherwise nothing, and
    /// `active` is always false.
    DepthPrepass(VulkanContext* context, bool enabled);
    ~DepthPrepass();
    DepthPrepass(const DepthPrepass&) = delete;
    DepthPrepass& operator=(const DepthPrepass&) = delete;

    /// Whether the pass exists (on a CPU device, when asked for).
    bool built() const { return layout != VK_NULL_HANDLE; }
    /// Whether this frame draws the pass: built, and filled polygons (wireframe draws lines only).
    bool active(const RenderSwitches& switches) const;

    /// Depth only, with the entity vertex shader, for cull mode 0 none, 1 back, 2 front; made when
    /// first asked for.
    VkPipeline depthPipeline(uint8_t cullMode);
    /// The entity shading that passes where the pre-pass left the same depth.
    VkPipeline shadingPipeline(uint8_t cullMode);

    VkPipelineLayout layout = VK_NULL_HANDLE;  ///< the entity set layout as set 0

private:
    void createPipelines();
    void createPipelinesFor(uint8_t cullMode);
    /// Destroys whatever has been made; also undoes a constructor that failed half-way.
    void release();

    VulkanContext* context;
    VornShaderStage vertex;
    VornShaderStage fragment;
    VkPipeline depthOnly[3] = {};
    VkPipeline equalDepth[3] = {};
};
