// The fixed-function state of one graphics pipeline, and the pipeline made from it. It starts from
// what most of the game's passes draw with, so a pass states only what differs: triangle lists
// without vertex streams, filled polygons without culling and counter-clockwise front faces, one
// sample, depth test and write with less-or-equal, one colour attachment written in full without
// blending, and one viewport and scissor set while recording.
#pragma once

#include <vector>

#include <vulkan/vulkan.h>

class VulkanContext;

constexpr VkColorComponentFlags kAllColorComponents =
    VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;

/// Compiled ahead of a shader that can write the glow's emission, it declares and writes its second
/// output; the files compiled ahead of time are there as <name>_emission_<stage>.spv.
constexpr const char* kEmissionOutputPreamble = "#define EMISSION_OUTPUT\n";

/// What a pipeline of the scene's pass puts into the glow's emission, where that pass holds it.
enum class EmissionOutput {
    None,     ///< the attachment is left as it is: whatever lies behind still glows
    Written,  ///< the shader's second output, unblended: the surface hides the glow behind it
};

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

    /// For the scene's pass of `context`: where it also writes the glow's emission, a second
    /// attachment state as `output` says (the first keeps its own).
    void matchScenePass(const VulkanContext& context, EmissionOutput output);

    /// Makes the pipeline for subpass 0 of `renderPass` into `pipeline`.
    VkResult create(VkDevice device, VkPipelineCache cache, VkPipelineLayout layout, VkRenderPass renderPass,
                    const std::vector<VkPipelineShaderStageCreateInfo>& stages, VkPipeline* pipeline) const;
};
