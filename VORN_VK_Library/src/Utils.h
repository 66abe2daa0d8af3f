// VORN framework: a thin layer between the game and Vulkan.
//
// The game creates instance, surface, device, queue, swapchain and depth image itself and hands
// them over once through vornInitFramework. The framework then owns everything that depends only
// on the swapchain (render pass, framebuffers, frame synchronisation), creates buffers, images
// and pipelines on request, and compiles GLSL at run time. It is a set of free functions over
// module-level state: one framework per process, main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glslang/Include/glslang_c_shader_types.h>
#include <vulkan/vulkan.h>

// ---------------------------------------------------------------------------------------------
// Configuration records, state and error reporting
// ---------------------------------------------------------------------------------------------

/// One attachment image of a swapchain framebuffer; a null handle marks the attachment absent.
struct VornSwapchainImageDetails {
    VkImage imageHandle = VK_NULL_HANDLE;
    VkFormat imageFormat = VK_FORMAT_UNDEFINED;
    VkImageUsageFlags imageUsage = 0;  ///< the depth-stencil-attachment bit marks a depth image
    VkClearValue imageClearValue = {};
};

/// The attachments of one swapchain image: the image itself and an optional depth image.
struct VornSwapchainFramebufferComposition {
    VornSwapchainImageDetails colorAttachmentImageDetails;
    VornSwapchainImageDetails depthAttachmentImageDetails;
};

/// The swapchain as the framework sees it; one composition per swapchain image, in image order.
struct VornSwapchainConfig {
    VkSwapchainKHR swapchainHandle = VK_NULL_HANDLE;
    VkExtent2D imageExtent = {0, 0};
    std::vector<VornSwapchainFramebufferComposition> swapchainImages;
};

/// True between a successful vornInitFramework and vornDestroyFramework.
bool vornIsFrameworkInitialized();

/// The enumerator name of a result; unknown values as decimal text in one shared static buffer.
const char* vornVkResultToString(VkResult result);

/// Prints "ERROR: <message> (in <unit> at line #<line>)" and throws std::runtime_error(message).
/// GLFW is left running for the teardown that follows; its owner terminates it.
[[noreturn]] void vornReportFatalError(const std::string& message, const std::string& unit, int line);

/// The Vulkan result check. A negative result prints the error line; with `verbose` every other
/// result prints an "INFO:" status line as well. Execution always continues.
void vornCheckVkResult(VkResult result, const char* unit, int line, bool verbose);

/// Error-only check, for per-frame code.
#define VORN_CHECK_VK_ERRORS(result, unit) vornCheckVkResult((result), (unit), __LINE__, false)
/// Verbose check, for set-up code.
#define VORN_CHECK_VK(result, unit) vornCheckVkResult((result), (unit), __LINE__, true)

// ---------------------------------------------------------------------------------------------
// Initialisation
// ---------------------------------------------------------------------------------------------

/// Validates the configuration and builds the framework state; every failure is fatal.
bool vornInitFramework(VkInstance instance, VkSurfaceKHR surface, VkPhysicalDevice physicalDevice,
                       VkDevice device, VkQueue queue, const VornSwapchainConfig& swapchainConfig);

/// Releases the framework state (not the buffers, images and pipelines made through it).
void vornDestroyFramework();

/// The instance extensions the framework needs (one: VK_EXT_debug_utils).
const char** vornGetRequiredInstanceExtensions(uint32_t& count);

/// "VORN Framework; Version VORN WS20; Step 5".
std::string vornGetFrameworkVersion();

// ---------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------

/// What a frame does with an answer of `vkAcquireNextImageKHR` or `vkQueuePresentKHR`: a surface
/// that changed (a resized window, a monitor change, full screen left) makes the swapchain out of
/// date or suboptimal, and the frame goes on once it is made anew at the new size.
enum class VornSwapchainOutcome {
    GoOn,      ///< draw, present, as ever
    Recreate,  ///< make the swapchain and what is sized by it anew, then go on
    Fatal,     ///< any other failure: the usual fatal path
};
VornSwapchainOutcome vornSwapchainOutcome(VkResult result);

/// Waits for the frame slot, acquires the next swapchain image; returns the seconds it took. When
/// the swapchain is out of date no image is acquired (see vornFrameAcquired).
double vornBeginFrame();
/// Signals and presents the image acquired by vornBeginFrame.
void vornEndFrame();
/// Whether the last vornBeginFrame acquired an image to draw into and present.
bool vornFrameAcquired();
/// Whether the swapchain no longer matches its surface (a resized window, say): an acquire or a
/// present said it is out of date or suboptimal. It stays so until vornRecreateSwapchainImages.
bool vornSwapchainOutdated();
/// Takes a new swapchain of the same formats (any extent, any number of images): makes its views
/// and framebuffers for the render passes made at start, which stay, as do the pipelines and the
/// frame slots. The device must be idle.
void vornRecreateSwapchainImages(const VornSwapchainConfig& swapchainConfig);

/// Hands out a fresh single-use command buffer with the framework's render pass begun.
void vornStartRecordingCommands();
/// Ends and submits the current single-use command buffer.
void vornEndRecordingCommands();
/// The newest single-use command buffer.
VkCommandBuffer vornGetCurrentCommandBuffer();

/// Binds a set at set number 0 with the layout recorded for the pipeline.
void vornBindDescriptorSetToPipeline(VkDescriptorSet descriptorSet, VkPipeline pipeline);

/// Draws the built-in test mesh (with the built-in pipeline unless one is given).
void vornDrawBuiltInMesh();
void vornDrawBuiltInMesh(VkPipeline pipeline);
void vornDrawBuiltInMesh(VkPipeline pipeline, VkDescriptorSet descriptorSet);

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------

/// Format and extent of one level of a DDS file.
struct VornDdsImageInfo {
    VkFormat format = VK_FORMAT_UNDEFINED;
    uint32_t width = 0;
    uint32_t height = 0;
};

/// A host-visible buffer with memory of its own, remembered for copy and destroy.
VkBuffer vornCreateHostCoherentBufferWithBackingMemory(VkDeviceSize size, VkBufferUsageFlags usage);
void vornCopyDataIntoHostCoherentBuffer(VkBuffer buffer, const void* data, size_t size);
void vornDestroyHostCoherentBufferAndItsBackingMemory(VkBuffer buffer);

/// A device-local 2-D image with its full mip chain and memory of its own.
VkImage vornCreateImageWithBackingMemory(uint32_t width, uint32_t height, VkFormat format,
                                         VkImageUsageFlags usage);
VkImage vornCreateImageWithBackingMemory(uint32_t width, uint32_t height, VkFormat format,
                                         VkImageUsageFlags usage, uint32_t arrayLayers,
                                         VkImageCreateFlags flags);
/// Variants with explicit devices; they work before vornInitFramework.
VkImage vornCreateImageWithBackingMemory(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t width,
                                         uint32_t height, VkFormat format, VkImageUsageFlags usage);
VkImage vornCreateImageWithBackingMemory(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t width,
                                         uint32_t height, VkFormat format, VkImageUsageFlags usage,
                                         uint32_t arrayLayers, VkImageCreateFlags flags);
void vornDestroyImageAndItsBackingMemory(VkImage image);

/// Buffers and images made by the framework and not destroyed yet, each with its own memory.
struct VornLiveResources {
    size_t buffers = 0;
    size_t images = 0;
    VkDeviceSize bytes = 0;  ///< their memory together
};
/// How many there are now: a count that keeps growing while the game runs is a leak.
VornLiveResources vornCountLiveResources();

/// Reads format and extent of one level of a DDS file.
VornDdsImageInfo vornGetDdsImageInfo(const char* path, uint32_t level = 0);
/// Puts the bytes of one level of a DDS file into a new host-coherent staging buffer.
VkBuffer vornLoadDdsImageIntoHostCoherentBuffer(const char* path, uint32_t level = 0);

/// Perspective projection for Vulkan: right-handed view space, y down in clip space, depth 0..1.
glm::mat4 vornPerspectiveProjection(float fieldOfViewRadians, float aspectRatio, float nearPlane,
                                    float farPlane);

// ---------------------------------------------------------------------------------------------
// Pipelines and shaders
// ---------------------------------------------------------------------------------------------

/// A graphics pipeline for the framework's render pass, with one descriptor set.
struct VornGraphicsPipelineConfig {
    const char* vertexShader = nullptr;    ///< GLSL file name (the source itself for built-ins)
    const char* fragmentShader = nullptr;  ///< GLSL file name (the source itself for built-ins)
    std::vector<VkVertexInputBindingDescription> vertexBindings;
    std::vector<VkVertexInputAttributeDescription> vertexAttributes;
    VkPolygonMode polygonMode = VK_POLYGON_MODE_FILL;
    VkCullModeFlags cullMode = VK_CULL_MODE_NONE;
    std::vector<VkDescriptorSetLayoutBinding> descriptorSetLayoutBindings;
    /// The fixed viewport and scissor; a zero extent means the swapchain's.
    VkExtent2D viewportExtent = {0, 0};
    /// The viewport and scissor are set while recording instead (dynamic state); `viewportExtent`
    /// is then unused.
    bool dynamicViewport = false;
    /// The render pass it is used in (subpass 0); null means the framework's.
    VkRenderPass renderPass = VK_NULL_HANDLE;
    /// The write masks of the subpass's colour attachments after the first, one each, written
    /// without blending (a mask of 0 leaves its attachment as it is); none: the one attachment.
    std::vector<VkColorComponentFlags> laterColorAttachmentWriteMasks;
    /// GLSL lines put into the fragment shader after its #version line (such as "#define NAME\n",
    /// for paths of one source chosen at start) by vornInsertShaderDefines; empty: none.
    std::string fragmentShaderPreamble;
};

/// A shader stage description and its module (owned by the caller until destroyed).
struct VornShaderStage {
    VkPipelineShaderStageCreateInfo stageCreateInfo = {};
    VkShaderModule module = VK_NULL_HANDLE;
};

VkPipeline vornCreateGraphicsPipeline(const VornGraphicsPipelineConfig& config);
void vornDestroyGraphicsPipeline(VkPipeline pipeline);
/// The layout recorded for a pipeline made by vornCreateGraphicsPipeline.
VkPipelineLayout vornGetPipelineLayout(VkPipeline pipeline);

/// Finds a GLSL file in "assets/shader_vk/" or "assets/shader/", compiles it and makes a stage.
/// `preamble`: GLSL lines compiled ahead of the source's own (such as "#define NAME\n"), put into
/// the file's text after its #version line by vornInsertShaderDefines (empty: the file as it is).
VornShaderStage vornLoadShaderFromFile(const std::string& fileName, VkShaderStageFlagBits stage,
                                       const std::string& preamble = std::string());
/// `source` with `defines` after its first line that starts with #version (before everything when
/// it has none), followed by a #line directive so that the compiler's line numbers stay the file's.
/// Empty `defines`: `source` unchanged.
std::string vornInsertShaderDefines(const std::string& source, const std::string& defines);
/// Compiles `source` as it is (lines to add go in with vornInsertShaderDefines first).
VornShaderStage vornCreateShaderStageFromGlsl(const std::string& source, const std::string& name,
                                              VkShaderStageFlagBits stage);
std::vector<uint32_t> vornCompileGlslToSpirv(const std::string& source, const std::string& name,
                                             glslang_stage_t stage);
VornShaderStage vornCreateShaderStage(const uint32_t* code, size_t sizeInBytes, VkShaderStageFlagBits stage);
std::string vornGlslangStageToString(glslang_stage_t stage);

// ---------------------------------------------------------------------------------------------
// State accessors (none of them checks the initialisation flag)
// ---------------------------------------------------------------------------------------------

VkRenderPass vornGetRenderPass();
/// A render pass compatible with vornGetRenderPass's (same framebuffers, same pipelines) whose
/// attachments are neither cleared nor loaded: for a frame whose first draw covers every pixel.
VkRenderPass vornGetOverwritingRenderPass();
VkFramebuffer vornGetFramebuffer(uint32_t index);
VkFramebuffer vornGetCurrentFramebuffer();
uint32_t vornGetFramebufferCount();
uint32_t vornGetCurrentSwapchainImageIndex();
const VornSwapchainConfig* vornGetSwapchainConfig();
VkQueue vornGetQueue();
/// One viewport and scissor covering the swapchain extent, in storage that outlives the call.
VkPipelineViewportStateCreateInfo vornGetDefaultViewportState();
