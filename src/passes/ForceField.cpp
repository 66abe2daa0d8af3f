#include "passes/ForceField.h"

#include "Utils.h"
#include "passes/GenerationPlumbing.h"
#include "passes/MeshVertexInput.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"

#include <vector>

namespace {
const char* const kUnit = "ForceField";
const char* const kVertexShader = "assets/shader/force_field_texture_vert.spv";
const char* const kFragmentShader = "assets/shader/force_field_texture_frag.spv";
}  // namespace

ForceField::ForceField(VulkanContext* context) : context(context) {
    try {
        build();
    } catch (...) {
        // A missing shader: the destructor will not run, so what exists goes now.
        release();
        throw;
    }
}

void ForceField::build() {
    using namespace initializers;
    const VkPipelineLayoutCreateInfo layoutInfo = pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_CHECK_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &pipelineLayout), kUnit);
    pipelineCache = createPipelineCache(context->device);

    ShaderStages shaders(context);
    shaders.add(kVertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    shaders.add(kFragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);

    const std::vector<VkVertexInputBindingDescription> bindings = meshVertexBindings();
    const std::vector<VkVertexInputAttributeDescription> attributes = meshVertexAttributes();
    const VkPipelineVertexInputStateCreateInfo vertexInput = pipelineVertexInputStateCreateInfo(bindings, attributes);
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly =
        pipelineInputAssemblyStateCreateInfo(VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, 0, VK_FALSE);
    const VkPipelineViewportStateCreateInfo viewport = pipelineViewportStateCreateInfo(1, 1);
    // Always filled: the fields have no line variant and stay solid in wireframe mode.
    const VkPipelineRasterizationStateCreateInfo rasterization =
        pipelineRasterizationStateCreateInfo(VK_POLYGON_MODE_FILL, VK_CULL_MODE_BACK_BIT, VK_FRONT_FACE_COUNTER_CLOCKWISE);
    const VkPipelineMultisampleStateCreateInfo multisample = pipelineMultisampleStateCreateInfo(VK_SAMPLE_COUNT_1_BIT);
    const VkPipelineDepthStencilStateCreateInfo depthStencil =
        pipelineDepthStencilStateCreateInfo(VK_TRUE, VK_TRUE, VK_COMPARE_OP_LESS_OR_EQUAL);
    // Colour over what is behind by the source alpha; the alpha itself is written as it comes.
    VkPipelineColorBlendAttachmentState blendAttachment = pipelineColorBlendAttachmentState(
        VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT,
        VK_TRUE);
    blendAttachment.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    blendAttachment.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blendAttachment.colorBlendOp = VK_BLEND_OP_ADD;
    blendAttachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    blendAttachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
    blendAttachment.alphaBlendOp = VK_BLEND_OP_ADD;
    const VkPipelineColorBlendStateCreateInfo colorBlend = pipelineColorBlendStateCreateInfo(1, &blendAttachment);
    const std::vector<VkDynamicState> dynamicStates = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    const VkPipelineDynamicStateCreateInfo dynamic = pipelineDynamicStateCreateInfo(dynamicStates);

    VkGraphicsPipelineCreateInfo info = graphicsPipelineCreateInfo(pipelineLayout, vornGetRenderPass());
    info.stageCount = static_cast<uint32_t>(shaders.stages.size());
    info.pStages = shaders.stages.data();
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colorBlend;
    info.pDynamicState = &dynamic;
    info.subpass = 0;
    VORN_CHECK_VK(vkCreateGraphicsPipelines(context->device, pipelineCache, 1, &info, nullptr, &pipeline), kUnit);
}

ForceField::~ForceField() { release(); }

void ForceField::release() {
    const VkDevice device = context->device;
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    vkDestroyPipelineCache(device, pipelineCache, nullptr);
}
