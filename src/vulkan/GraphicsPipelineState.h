// The fixed-function state of one graphics pipeline, and the pipeline made from it. It starts from
// what most of the game's passes draw with, so a pass states only what differs: triangle lists
// without vertex streams, filled polygons without culling and counter-clockwise front faces, one
// sample, depth test and write with less-or-equal, one colour attachment written in full without
// blending, and one viewport and scissor set while recording.
#pragma once

#include <vector>

#include <vulkan/vulkan.h>

struct GraphicsPipelineState {
    GraphicsPipelineState();

    std::vector<VkVertexInputBindingDescription> vertexBindings;
    std::vector<VkVertexInputAttributeDescription> vertexAttributes;
    VkPipelineInputAssemblyStateCreateInfo inputAssembly;
    uint32_t patchControlPoints = 0;  ///< a tessellation state with this many points when not 0
    VkPipelineRasterizationStateCreateInfo rasterization;
    VkPipelineMultisampleStateCreateInfo multisample;
    VkPipelineDepthStencilStateCreateInfo depthStencil;
    std::vector<VkPipelineColorBlendAttachmentState> blendAttachments;  ///< one per colour attachment
    /// The viewport and scissor are always among them: every pipeline takes them while recording.
    std::vector<VkDynamicState> dynamicStates;

    /// The colour drawn over what is behind by its source alpha (see-through surfaces); the target's
    /// alpha becomes source × `srcAlpha` + target × `dstAlpha`.
    void blendOverBySourceAlpha(VkBlendFactor srcAlpha, VkBlendFactor dstAlpha);

    /// Makes the pipeline for subpass 0 of `renderPass` into `pipeline`.
    VkResult create(VkDevice device, VkPipelineCache cache, VkPipelineLayout layout, VkRenderPass renderPass,
                    const std::vector<VkPipelineShaderStageCreateInfo>& stages, VkPipeline* pipeline) const;
};
