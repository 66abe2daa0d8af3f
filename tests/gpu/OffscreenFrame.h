// A colour and depth target whose render pass is compatible with the framework's main pass (same
// formats, same subpass, same dependencies), so pipelines made for the main pass draw into it and
// the result can be copied back; the swapchain images cannot be. In a context whose scene is scaled
// it is compatible with the scene target's pass instead, for the pipelines that draw the scene, and
// where that pass writes the glow's emission it has that attachment too, copied back as well.
#pragma once

#include "EntityTestScene.h"
#include "vulkan/DeviceBuffer.h"

#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

namespace vorn::test {

class OffscreenFrame {
public:
    /// Which pass's pipelines draw into it.
    enum class Pass {
        Scene,   ///< the context's scene pass (the framework's unless the scene is scaled)
        Window,  ///< the framework's, also in a context whose scene is scaled (the enlargement's)
    };

    OffscreenFrame(VulkanContext& context, uint32_t width, uint32_t height, Pass pass = Pass::Scene);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    /// Begins the pass, clearing the colour to opaque black and the depth to `depthClear`.
    void begin(VkCommandBuffer commandBuffer, float depthClear = 1.0f);
    /// Ends the pass and copies the colour image into the readback buffer.
    void endAndCopy(VkCommandBuffer commandBuffer);
    /// The copied pixels, 4 bytes each, row by row from the top.
    std::vector<uint8_t> pixels();
    /// The emission attachment's copied pixels, as `pixels`; only with `hasEmission`.
    std::vector<uint8_t> emissionPixels();
    bool hasEmission() const { return emission.image != VK_NULL_HANDLE; }

    VulkanContext& context;
    uint32_t width;
    uint32_t height;
    VkFormat colorFormat = VK_FORMAT_UNDEFINED;  ///< the swapchain's
    DeviceImage color;
    DeviceImage depth;
    DeviceImage emission;  ///< of the scene target's pass that writes the glow's emission
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    DeviceBuffer readback;
    DeviceBuffer emissionReadback;
    VkImageLayout finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;  ///< the colour's after the pass
};

}  // namespace vorn::test
