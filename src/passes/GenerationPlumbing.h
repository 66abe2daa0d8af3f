// Pieces shared by the off-screen passes that generate the lighting maps: a one-attachment render
// pass, a full-screen-style pipeline without depth or blending, and the duration of a step.
#pragma once

#include "vulkan/DeviceImage.h"

#include <chrono>
#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

/// One colour attachment of `format` (cleared, stored, from an undefined layout to `finalLayout`),
/// one subpass, and the two by-region dependencies with the outside.
VkRenderPass createGenerationRenderPass(VkDevice device, VkFormat format, VkImageLayout finalLayout);

struct GenerationPipelineDescription {
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VkPipelineLayout layout = VK_NULL_HANDLE;
    VkPipelineCache cache = VK_NULL_HANDLE;
    const char* vertexShader = nullptr;    ///< SPIR-V file
    const char* fragmentShader = nullptr;  ///< SPIR-V file
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
};

/// Triangle list, fill, no culling, counter-clockwise front, no depth, one sample, one attachment
/// without blending writing all four channels, dynamic viewport and scissor, subpass 0.
VkPipeline createGenerationPipeline(VulkanContext* context, const GenerationPipelineDescription& description);

VkPipelineCache createPipelineCache(VkDevice device);

/// The temporary objects of one generation step. Whatever is set when it goes out of scope is
/// destroyed, after the device is idle: at the end of the step, and also when a step fails
/// half-way (a missing shader), so nothing is left for the device's destruction to find.
struct GenerationScratch {
    explicit GenerationScratch(VkDevice device) : device(device) {}
    ~GenerationScratch();
    GenerationScratch(const GenerationScratch&) = delete;
    GenerationScratch& operator=(const GenerationScratch&) = delete;

    VkDevice device;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    DeviceImage attachment;  ///< drawn into, when the step draws into an image of its own
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkDescriptorPool pool = VK_NULL_HANDLE;  ///< its sets go with it
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipelineCache cache = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
};

using GenerationClock = std::chrono::high_resolution_clock;

/// Milliseconds since `start`.
double millisecondsSince(GenerationClock::time_point start);
