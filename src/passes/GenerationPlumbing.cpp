/*
 * Makes the Vulkan objects an off-screen generation step needs and destroys them together at its
 * end. A step creates a render pass first, since the pipeline is built against it, and can share
 * one pipeline cache between its pipelines. The create functions hand their handles to the caller,
 * who stores them in a GenerationScratch to have them destroyed. Creation results go through
 * VORN_REQUIRE_VK under one unit name.
 */
#include "passes/GenerationPlumbing.h"

#include "Utils.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/ShaderModule.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

namespace {

const char* const kUnit = "CubeMaps";

}  // namespace

VkRenderPass createGenerationRenderPass(VkDevice device, VkFormat format, VkImageLayout finalLayout) {
    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // The undefined layout lets the driver drop the image's old contents. That loses nothing
    // because the attachment is cleared on load, but loading earlier contents would need the real
    // previous layout here.
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout = finalLayout;

    // The 0 is an index into pAttachments, and the reference's place in pColorAttachments is the
    // fragment shader's output location, also 0.
    const VkAttachmentReference colorReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colorReference;

    VkSubpassDependency dependencies[2]{};
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[0].srcStageMask = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
    dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[0].srcAccessMask = VK_ACCESS_MEMORY_READ_BIT;
    dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    dependencies[0].dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
    dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    dependencies[1].dstAccessMask = VK_ACCESS_MEMORY_READ_BIT;
    dependencies[1].dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;

    VkRenderPassCreateInfo info = initializers::renderPassCreateInfo();
    info.attachmentCount = 1;
    info.pAttachments = &attachment;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateRenderPass(device, &info, nullptr, &renderPass), kUnit);
    return renderPass;
}

// The render pass, layout and both shader paths must be set, as their defaults are null; a null
// cache is allowed by Vulkan and only means nothing is reused.
VkPipeline createGenerationPipeline(VulkanContext* context, const GenerationPipelineDescription& description) {
    GraphicsPipelineState state;
    state.vertexBindings = description.bindings;
    state.vertexAttributes = description.attributes;
    // The generation render pass has no depth attachment. State not set here keeps the defaults of
    // GraphicsPipelineState, so changing those defaults also changes this pipeline.
    state.depthStencil.depthTestEnable = VK_FALSE;
    state.depthStencil.depthWriteEnable = VK_FALSE;

    // The modules are released with the stage list once the pipeline exists.
    ShaderStages shaders(context);
    shaders.add(description.vertexShader, VK_SHADER_STAGE_VERTEX_BIT);
    shaders.add(description.fragmentShader, VK_SHADER_STAGE_FRAGMENT_BIT);

    VkPipeline pipeline = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(state.create(context->device, description.cache, description.layout, description.renderPass,
                               shaders.stages, &pipeline),
                  kUnit);
    return pipeline;
}

// The wait comes first because submitted commands may still use these objects. They then go
// roughly in reverse order of creation, the framebuffer before the image it refers to. Vulkan
// ignores null handles, so a half-filled scratch is fine; a handle that must outlive the step has
// to be set back to null.
GenerationScratch::~GenerationScratch() {
    vkDeviceWaitIdle(device);
    vkDestroyPipeline(device, pipeline, nullptr);
    vkDestroyPipelineCache(device, cache, nullptr);
    vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
    vkDestroyDescriptorPool(device, pool, nullptr);
    vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
    vkDestroyFramebuffer(device, framebuffer, nullptr);
    destroyDeviceImage(device, attachment);
    vkDestroyRenderPass(device, renderPass, nullptr);
}

// No initial data is given, so the cache starts empty and helps only pipelines created with it
// afterwards.
VkPipelineCache createPipelineCache(VkDevice device) {
    VkPipelineCacheCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO;
    VkPipelineCache cache = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreatePipelineCache(device, &info, nullptr, &cache), kUnit);
    return cache;
}

double millisecondsSince(GenerationClock::time_point start) {
    // The double-based duration keeps fractions: 1500 microseconds give 1.5, not 1.
    return std::chrono::duration<double, std::milli>(GenerationClock::now() - start).count();
}
