// The fixed-function state of one graphics pipeline, and the pipeline made from it. It starts from
// what most of the game's passes draw with, so a pass states only what differs: triangle lists
// without vertex streams, filled polygons without culling and counter-clockwise front faces, one
// sample, depth test and write with less-or-equal, one colour attachment written in full without
// blending, and the viewport and scissor set while recording.
#pragma once

#include <vector>

#include <vulkan/vulkan.h>

struct GraphicsPipelineState {
    GraphicsPipelineState();

    std::vector<VkVertexInputBindingDescription> vertexBindings;
    std::vector<VkVertexInputAttributeDescription> vertexAttributes;
    VkPipelineInputAssemblyStateCreateInfo inputAssembly;
    uint32_t patchControlPoints = 0;  ///< a tessellation state with this many points when not 0
    /// One viewport and scissor, read from the dynamic state; a pass with fixed ones points them
    /// here and clears `dynamicStates`.
    VkPipelineViewportStateCreateInfo viewport;
    VkPipelineRasterizationStateCreateInfo rasterization;
    VkPipelineMultisampleStateCreateInfo multisample;
    VkPipelineDepthStencilStateCreateInfo depthStencil;
    std::vector<VkPipelineColorBlendAttachmentState> blendAttachments;  ///< one per colour attachment
    std::vector<VkDynamicState> dynamicStates;                           ///< none: no dynamic state

    /// Makes the pipeline for subpass 0 of `renderPass` into `pipeline`.
    VkResult create(VkDevice device, VkPipelineCache cache, VkPipelineLayout layout, VkRenderPass renderPass,
                    const std::vector<VkPipelineShaderStageCreateInfo>& stages, VkPipeline* pipeline) const;
};
