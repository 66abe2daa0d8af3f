// Graphics pipelines for the framework render pass, with their layouts kept by pipeline handle.
#include "FrameworkSetup.h"

#include <array>

using namespace vorn::internal;

namespace {

// Tells how the shader strings of a configuration are read: as file paths, or as the GLSL text
// itself.
enum class ShaderOrigin { Files, Memory };

// Both branches apply the preamble: the file loader receives it as an argument, while text in
// memory has it inserted before compiling. The name in memory is used only in the second case.
VornShaderStage makeStage(const char* shader, const char* nameInMemory, VkShaderStageFlagBits stage,
                          ShaderOrigin origin, const std::string& preamble = std::string()) {
    if (origin == ShaderOrigin::Files) {
        return vornLoadShaderFromFile(shader, stage, preamble);
    }
    return vornCreateShaderStageFromGlsl(vornInsertShaderDefines(shader, preamble), nameInMemory, stage);
}

/// The shader modules of one pipeline creation. They are destroyed newest first (fragment, then
/// vertex) when the creation ends, also when a later stage fails to compile.
class ShaderModules {
public:
    explicit ShaderModules(vk::Device device) : mDevice(device) {}
    // Vulkan needs the modules only while the pipeline is being created, so they can go as soon as
    // createPipeline returns or throws.
    ~ShaderModules() {
        for (auto module = mModules.rbegin(); module != mModules.rend(); ++module) {
            mDevice.destroyShaderModule(*module);
        }
    }
    // A copy would hold the same modules and destroy them a second time.
    ShaderModules(const ShaderModules&) = delete;
    ShaderModules& operator=(const ShaderModules&) = delete;

    // Takes over ownership of the stage's module. The returned structure refers to that module, so
    // it must be used while this object is alive.
    vk::PipelineShaderStageCreateInfo add(const VornShaderStage& stage) {
        mModules.push_back(stage.module);
        return vk::PipelineShaderStageCreateInfo(stage.stageCreateInfo);
    }

private:
    vk::Device mDevice;
    std::vector<vk::ShaderModule> mModules;
};

// Converts element by element through the Vulkan-Hpp constructors that take the C structures. Both
// types are named at the call, since the result type cannot be deduced from the argument.
template <typename VkType, typename HppType>
std::vector<HppType> toHpp(const std::vector<VkType>& values) {
    return std::vector<HppType>(values.begin(), values.end());
}

/// The one pipeline procedure; only the origin of the shaders differs between callers.
vk::Pipeline createPipeline(const VornGraphicsPipelineConfig& config, ShaderOrigin origin) {
    FrameworkState& state = frameworkState();
    const vk::Device device = state.mDevice;

    ShaderModules modules(device);
    std::array<vk::PipelineShaderStageCreateInfo, 2> stages;
    stages[0] = modules.add(makeStage(config.vertexShader, "vertex shader from memory", VK_SHADER_STAGE_VERTEX_BIT,
                                      origin));
    // Only the fragment stage is given a preamble; the vertex stage above takes makeStage's empty
    // default.
    stages[1] = modules.add(makeStage(config.fragmentShader, "fragment shader from memory",
                                      VK_SHADER_STAGE_FRAGMENT_BIT, origin, config.fragmentShaderPreamble));

    // Kept in named locals because the create info below stores only pointers and counts. They
    // have to live until createGraphicsPipeline has run.
    const auto bindings = toHpp<VkVertexInputBindingDescription, vk::VertexInputBindingDescription>(config.vertexBindings);
    const auto attributes =
        toHpp<VkVertexInputAttributeDescription, vk::VertexInputAttributeDescription>(config.vertexAttributes);
    const vk::PipelineVertexInputStateCreateInfo vertexInput({}, bindings, attributes);
    const vk::PipelineInputAssemblyStateCreateInfo inputAssembly({}, vk::PrimitiveTopology::eTriangleList, VK_FALSE);

    // Both sides must be non-zero for the configured extent to count: 1024x0 falls back to the
    // swapchain extent.
    const vk::Extent2D extent = config.viewportExtent.width != 0 && config.viewportExtent.height != 0
                                    ? vk::Extent2D(config.viewportExtent)
                                    : swapchainExtent();
    const vk::Viewport viewport(0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height), 0.0f,
                                1.0f);
    const vk::Rect2D scissor({0, 0}, extent);
    vk::PipelineViewportStateCreateInfo viewportState({}, viewport, scissor);
    const std::array<vk::DynamicState, 2> dynamicStates = {vk::DynamicState::eViewport, vk::DynamicState::eScissor};
    const vk::PipelineDynamicStateCreateInfo dynamicState({}, dynamicStates);
    // Only the pointers are dropped. The counts stay at 1, since Vulkan still reads the number of
    // viewports and scissors here; their values must then be set in the command buffer before
    // drawing.
    if (config.dynamicViewport) {
        viewportState.pViewports = nullptr;
        viewportState.pScissors = nullptr;
    }

    // Depth clamp, rasteriser discard and depth bias are off. The final 1.0 is the line width, the
    // one value allowed without the wideLines feature.
    const vk::PipelineRasterizationStateCreateInfo rasterization(
        {}, VK_FALSE, VK_FALSE, vk::PolygonMode(config.polygonMode), vk::CullModeFlags(config.cullMode),
        vk::FrontFace::eCounterClockwise, VK_FALSE, 0.0f, 0.0f, 0.0f, 1.0f);
    const vk::PipelineMultisampleStateCreateInfo multisample({}, vk::SampleCountFlagBits::e1, VK_FALSE);
    // One flag drives both depth test and depth write. With eLess, a fragment exactly as deep as
    // the stored one is rejected.
    const vk::Bool32 depth = state.mHasDepthAttachment ? VK_TRUE : VK_FALSE;
    const vk::PipelineDepthStencilStateCreateInfo depthStencil({}, depth, depth, vk::CompareOp::eLess, VK_FALSE,
                                                               VK_FALSE);

    using Color = vk::ColorComponentFlagBits;
    // The first attachment writes all four channels and each later mask adds one more, so two
    // masks make three attachments. That number must equal the colour attachments of the subpass.
    // Masks that differ from the first need the independentBlend feature.
    std::vector<vk::PipelineColorBlendAttachmentState> blendAttachments(1);
    blendAttachments[0].blendEnable = VK_FALSE;
    blendAttachments[0].colorWriteMask = Color::eR | Color::eG | Color::eB | Color::eA;
    for (const VkColorComponentFlags mask : config.laterColorAttachmentWriteMasks) {
        vk::PipelineColorBlendAttachmentState later;
        later.blendEnable = VK_FALSE;
        later.colorWriteMask = vk::ColorComponentFlags(mask);
        blendAttachments.push_back(later);
    }
    // The logic operation is disabled, so eClear has no effect.
    const vk::PipelineColorBlendStateCreateInfo colorBlend({}, VK_FALSE, vk::LogicOp::eClear, blendAttachments,
                                                           {0.0f, 0.0f, 0.0f, 0.0f});

    // The layout has exactly one descriptor set, number 0. Without bindings it is still created,
    // only empty.
    const auto setBindings =
        toHpp<VkDescriptorSetLayoutBinding, vk::DescriptorSetLayoutBinding>(config.descriptorSetLayoutBindings);
    // Held in unique handles, so both layouts are freed if a later step throws.
    vk::UniqueDescriptorSetLayout setLayout =
        device.createDescriptorSetLayoutUnique(vk::DescriptorSetLayoutCreateInfo({}, setBindings));
    vk::UniquePipelineLayout pipelineLayout =
        device.createPipelineLayoutUnique(vk::PipelineLayoutCreateInfo({}, *setLayout));

    // Without a render pass in the configuration, the framework's own is used, always at subpass
    // 0. The dynamic state is passed only on request; otherwise the viewport and scissor above are
    // fixed in the pipeline.
    const vk::GraphicsPipelineCreateInfo createInfo(
        {}, stages, &vertexInput, &inputAssembly, nullptr, &viewportState, &rasterization, &multisample, &depthStencil,
        &colorBlend, config.dynamicViewport ? &dynamicState : nullptr, *pipelineLayout,
        config.renderPass != VK_NULL_HANDLE ? vk::RenderPass(config.renderPass) : *state.mRenderPass, 0, nullptr, -1);
    const vk::Pipeline pipeline = device.createGraphicsPipeline(nullptr, createInfo).value;

    // Recorded only once creation has succeeded. Assignment matters: entries of destroyed
    // pipelines remain, and a driver may hand out the same handle again, in which case the new
    // layouts replace the old ones.
    state.mPipelineLayouts[pipeline] = std::make_pair(std::move(setLayout), std::move(pipelineLayout));
    return pipeline;
}

// The mesh has y pointing up while Vulkan's clip space points down, hence the negation: a point at
// y = 0.45 lands at -0.45, in the upper half. With w = 1 there is no perspective.
constexpr const char* kBuiltInVertexShader =
    "#version 450\n"
    "layout(location = 0) in vec3 position;\n"
    "void main() {\n"
    "    gl_Position = vec4(position.x, -position.y, position.z, 1);\n"
    "}\n";

// The blanks before the line ends are part of the text.
constexpr const char* kBuiltInFragmentShader =
    "#version 450\n"
    "layout(location = 0) out vec4 color; \n"
    "void main() {  \n"
    "    color = vec4(1, 0, 0, 1); \n"
    "}\n";

}  // namespace

// Runs inside vornInitFramework before the initialised flag is set, so it calls createPipeline
// directly and not the guarded public function.
vk::Pipeline vorn::internal::createBuiltInPipeline() {
    VornGraphicsPipelineConfig config;
    config.vertexShader = kBuiltInVertexShader;
    config.fragmentShader = kBuiltInFragmentShader;
    // The stride of 12 bytes matches the tightly packed x, y, z floats that createBuiltInMesh
    // uploads.
    config.vertexBindings = {{0, 3 * sizeof(float), VK_VERTEX_INPUT_RATE_VERTEX}};
    config.vertexAttributes = {{0, 0, VK_FORMAT_R32G32B32_SFLOAT, 0}};
    config.polygonMode = VK_POLYGON_MODE_FILL;
    // Without culling, the winding of the mesh triangles does not matter.
    config.cullMode = VK_CULL_MODE_NONE;
    return createPipeline(config, ShaderOrigin::Memory);
}

// The caller owns the returned pipeline and destroys it with vornDestroyGraphicsPipeline; its
// layouts stay with the framework.
VkPipeline vornCreateGraphicsPipeline(const VornGraphicsPipelineConfig& config) {
    requireInitializedFramework(__LINE__);
    return createPipeline(config, ShaderOrigin::Files);
}

// Does not wait for the GPU: the caller must make sure that no pending work still uses the
// pipeline.
void vornDestroyGraphicsPipeline(VkPipeline pipeline) {
    requireFrameworkNotDestroyed(__LINE__);
    // The layouts stay recorded until vornDestroyFramework.
    frameworkState().mDevice.destroyPipeline(pipeline);
}

VkPipelineLayout vornGetPipelineLayout(VkPipeline pipeline) {
    const auto& layouts = frameworkState().mPipelineLayouts;
    const auto entry = layouts.find(pipeline);
    if (entry == layouts.end()) {
        vornReportFatalError("Couldn't find the VkPipeline passed to vornBindDescriptorSetToPipeline. Is it a valid "
                             "handle and has it been created with vornCreateGraphicsPipeline(...)?",
                             kUnit, __LINE__);
    }
    // The inner pair holds the set layout first and the pipeline layout second. The handle is
    // borrowed and lasts until vornDestroyFramework clears the map or the entry is replaced.
    return *entry->second.second;
}
