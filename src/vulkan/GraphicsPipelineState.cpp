/*
 * Keeps fixed-function state as editable Vulkan structs and turns it into a pipeline in one call.
 * The constructor fills in defaults, a pass then changes the public members or calls the two
 * helpers, and `create` only reads them, so one state can make several pipelines. The structs that
 * point at the vectors are built inside `create`, so the vectors may grow freely before it.
 * `blendOverBySourceAlpha` edits the first attachment and `matchScenePass` leaves that one alone,
 * so these two work in either order.
 */
#include "vulkan/GraphicsPipelineState.h"

#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"

#include <algorithm>

GraphicsPipelineState::GraphicsPipelineState()
    : inputAssembly(initializers::pipelineInputAssemblyStateCreateInfo(VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, 0,
                                                                        VK_FALSE)),
      rasterization(initializers::pipelineRasterizationStateCreateInfo(VK_POLYGON_MODE_FILL, VK_CULL_MODE_NONE,
                                                                        VK_FRONT_FACE_COUNTER_CLOCKWISE)),
      multisample(initializers::pipelineMultisampleStateCreateInfo(VK_SAMPLE_COUNT_1_BIT)),
      depthStencil(initializers::pipelineDepthStencilStateCreateInfo(VK_TRUE, VK_TRUE, VK_COMPARE_OP_LESS_OR_EQUAL)),
      blendAttachments{initializers::pipelineColorBlendAttachmentState(kAllColorComponents, VK_FALSE)},
      dynamicStates{VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR} {}

// Needs at least one entry in `blendAttachments`. The colour becomes source × a + target × (1 −
// a): a source of 0.8 with alpha 0.25 over a target of 0.4 gives 0.2 + 0.3 = 0.5. The write mask
// stays as it was.
void GraphicsPipelineState::blendOverBySourceAlpha(VkBlendFactor srcAlpha, VkBlendFactor dstAlpha) {
    VkPipelineColorBlendAttachmentState& blend = blendAttachments[0];
    blend.blendEnable = VK_TRUE;
    blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blend.colorBlendOp = VK_BLEND_OP_ADD;
    blend.srcAlphaBlendFactor = srcAlpha;
    blend.dstAlphaBlendFactor = dstAlpha;
    blend.alphaBlendOp = VK_BLEND_OP_ADD;
}

void GraphicsPipelineState::matchScenePass(const VulkanContext& context, EmissionOutput output) {
    // Cutting back to one entry lets a repeated call replace the second state instead of adding a
    // third.
    blendAttachments.resize(1);
    if (context.sceneWritesEmission()) {
        // An entry is needed even for `None`, because the count must equal the subpass's colour
        // attachments; a write mask of 0 then leaves the emission untouched.
        blendAttachments.push_back(initializers::pipelineColorBlendAttachmentState(
            output == EmissionOutput::Written ? kAllColorComponents : 0, VK_FALSE));
    }
}

VkResult GraphicsPipelineState::create(VkDevice device, VkPipelineCache cache, VkPipelineLayout layout,
                                       VkRenderPass renderPass,
                                       const std::vector<VkPipelineShaderStageCreateInfo>& stages,
                                       VkPipeline* pipeline) const {
    using namespace initializers;
    // `info` holds only pointers to these locals and to the members, so they must live until the
    // create call has returned.
    const VkPipelineVertexInputStateCreateInfo vertexInput =
        pipelineVertexInputStateCreateInfo(vertexBindings, vertexAttributes);
    VkPipelineTessellationStateCreateInfo tessellation{};
    tessellation.sType = VK_STRUCTURE_TYPE_PIPELINE_TESSELLATION_STATE_CREATE_INFO;
    tessellation.patchControlPoints = patchControlPoints;
    const VkPipelineColorBlendStateCreateInfo colorBlend =
        pipelineColorBlendStateCreateInfo(static_cast<uint32_t>(blendAttachments.size()), blendAttachments.data());
    const VkPipelineDynamicStateCreateInfo dynamic = pipelineDynamicStateCreateInfo(dynamicStates);
    const VkPipelineViewportStateCreateInfo viewportState = pipelineViewportStateCreateInfo(1, 1);

    VkGraphicsPipelineCreateInfo info = graphicsPipelineCreateInfo(layout, renderPass);
    info.stageCount = static_cast<uint32_t>(stages.size());
    info.pStages = stages.data();
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    // Zero control points mean there are no tessellation stages, and then the state is left out.
    info.pTessellationState = patchControlPoints > 0 ? &tessellation : nullptr;
    info.pViewportState = &viewportState;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colorBlend;
    info.pDynamicState = dynamicStates.empty() ? nullptr : &dynamic;
    info.subpass = 0;
    return vkCreateGraphicsPipelines(device, cache, 1, &info, nullptr, pipeline);
}
