#include "passes/DepthPrepass.h"

#include "Utils.h"
#include "core/Controls.h"
#include "passes/MeshVertexInput.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanInitializers.h"

#include <vector>

namespace {

const char* const kUnit = "DepthPrepass";
const VkCullModeFlags kCullModes[3] = {VK_CULL_MODE_NONE, VK_CULL_MODE_BACK_BIT, VK_CULL_MODE_FRONT_BIT};

/// What differs between the two kinds of pipeline; the rest is the framework's entity pipeline.
struct PrepassPipelineDescription {
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    VkCullModeFlags cullMode = VK_CULL_MODE_NONE;
    bool writesColor = true;
    VkCompareOp depthCompare = VK_COMPARE_OP_LESS;
    bool writesDepth = true;
};

VkPipeline createPrepassPipeline(const VulkanContext& context, VkPipelineLayout layout,
                                 const PrepassPipelineDescription& description) {
    using namespace initializers;
    const std::vector<VkVertexInputBindingDescription> bindings = meshVertexBindings();
    const std::vector<VkVertexInputAttributeDescription> attributes = meshVertexAttributes();
    const VkPipelineVertexInputStateCreateInfo vertexInput = pipelineVertexInputStateCreateInfo(bindings, attributes);
    const VkPipelineInputAssemblyStateCreateInfo inputAssembly =
        pipelineInputAssemblyStateCreateInfo(VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, 0, VK_FALSE);
    // A fixed viewport over the window, as the framework's entity pipelines have.
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(context.width), static_cast<float>(context.height),
                              0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, {static_cast<uint32_t>(context.width), static_cast<uint32_t>(context.height)}};
    VkPipelineViewportStateCreateInfo viewportState = pipelineViewportStateCreateInfo(1, 1);
    viewportState.pViewports = &viewport;
    viewportState.pScissors = &scissor;
    const VkPipelineRasterizationStateCreateInfo rasterization = pipelineRasterizationStateCreateInfo(
        VK_POLYGON_MODE_FILL, description.cullMode, VK_FRONT_FACE_COUNTER_CLOCKWISE);
    const VkPipelineMultisampleStateCreateInfo multisample = pipelineMultisampleStateCreateInfo(VK_SAMPLE_COUNT_1_BIT);
    const VkPipelineDepthStencilStateCreateInfo depthStencil = pipelineDepthStencilStateCreateInfo(
        VK_TRUE, description.writesDepth ? VK_TRUE : VK_FALSE, description.depthCompare);
    const VkPipelineColorBlendAttachmentState blendAttachment = pipelineColorBlendAttachmentState(
        description.writesColor
            ? VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT
            : 0,
        VK_FALSE);
    const VkPipelineColorBlendStateCreateInfo colorBlend = pipelineColorBlendStateCreateInfo(1, &blendAttachment);

    VkGraphicsPipelineCreateInfo info = graphicsPipelineCreateInfo(layout, vornGetRenderPass());
    info.stageCount = static_cast<uint32_t>(description.stages.size());
    info.pStages = description.stages.data();
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewportState;
    info.pRasterizationState = &rasterization;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colorBlend;
    info.subpass = 0;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VORN_CHECK_VK(vkCreateGraphicsPipelines(context.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline), kUnit);
    return pipeline;
}

}  // namespace

DepthPrepass::DepthPrepass(VulkanContext* context, bool enabled) : context(context) {
    if (!enabled || !context->cpuDevice) {
        return;
    }
    const VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&context->entitySetLayout);
    VORN_CHECK_VK(vkCreatePipelineLayout(context->device, &layoutInfo, nullptr, &layout), kUnit);
    createPipelines();
}

void DepthPrepass::createPipelines() {
    // The same vertex shader module in both kinds of pipeline, so both compute the same depths.
    const VornShaderStage vertex = vornLoadShaderFromFile("texture.vert", VK_SHADER_STAGE_VERTEX_BIT);
    const VornShaderStage fragment = vornLoadShaderFromFile("texture.frag", VK_SHADER_STAGE_FRAGMENT_BIT);
    for (size_t cull = 0; cull < 3; ++cull) {
        PrepassPipelineDescription depth;
        depth.stages = {vertex.stageCreateInfo};
        depth.cullMode = kCullModes[cull];
        depth.writesColor = false;
        depthOnly[cull] = createPrepassPipeline(*context, layout, depth);

        // Equal depth passes; the pre-pass has written it already.
        PrepassPipelineDescription shading;
        shading.stages = {vertex.stageCreateInfo, fragment.stageCreateInfo};
        shading.cullMode = kCullModes[cull];
        shading.depthCompare = VK_COMPARE_OP_LESS_OR_EQUAL;
        shading.writesDepth = false;
        equalDepth[cull] = createPrepassPipeline(*context, layout, shading);
    }
    vkDestroyShaderModule(context->device, fragment.module, nullptr);
    vkDestroyShaderModule(context->device, vertex.module, nullptr);
}

DepthPrepass::~DepthPrepass() {
    if (layout == VK_NULL_HANDLE) {
        return;
    }
    vkDeviceWaitIdle(context->device);
    for (size_t cull = 0; cull < 3; ++cull) {
        vkDestroyPipeline(context->device, depthOnly[cull], nullptr);
        vkDestroyPipeline(context->device, equalDepth[cull], nullptr);
    }
    vkDestroyPipelineLayout(context->device, layout, nullptr);
}

bool DepthPrepass::active(const RenderSwitches& switches) const {
    return layout != VK_NULL_HANDLE && !switches.wireframe;
}
