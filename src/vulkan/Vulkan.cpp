/*
 * Brings up and tears down the Vulkan objects the renderer shares, and offers buffer, command
 * buffer and uniform routines built on them. The constructor runs its steps in dependency order:
 * the surface decides the device, the device the swapchain, and the swapchain and depth image feed
 * the framework, whose render pass the entity pipelines may use. Steps hand results on through
 * members, so moving one can make another read a handle that is not set yet. A resize replaces the
 * swapchain, the depth image and the framework's record of them. The destructor waits for the
 * device to idle and destroys the instance last.
 */
#include "vulkan/Vulkan.h"

#include "vulkan/CountedDeviceMemory.h"
#include "vulkan/FrameUploads.h"

#include "camera/Camera.h"
#include "vulkan/GraphicsPipelineState.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/SampledTargetRenderPass.h"
#include "vulkan/SubmitAndWait.h"
#include "vulkan/SwapchainChoice.h"
#include "vulkan/Synchronization2.h"
#include "Utils.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kUnit = "Vulkan";
// Totals of the pool, shared by the sets taken from it. An entity set takes 3 uniform buffers and
// 8 samplers, so 72 of them use up all 576 samplers (72 x 8) but only 216 of the 256 uniform
// buffers: the samplers run out first.
constexpr uint32_t kMaxDescriptorSets = 256;
constexpr uint32_t kUniformBufferDescriptors = 256;
constexpr uint32_t kImageSamplerDescriptors = 576;
constexpr uint32_t kEntityUniformBufferBindings = 3;  // the entity record and the two light blocks
// Albedo, normal, material (metallic, roughness, occlusion), emission; three lighting maps; the shadow map.
constexpr uint32_t kEntityTextureBindings = 8;

// Warnings and errors go to stderr and anything milder is dropped. Comparing with >= works because
// the severity bits grow with seriousness.
VKAPI_ATTR VkBool32 VKAPI_CALL debugMessengerCallback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                      VkDebugUtilsMessageTypeFlagsEXT,
                                                      const VkDebugUtilsMessengerCallbackDataEXT* data, void*) {
    if (severity >= VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT) {
        std::cerr << "validation layer: " << data->pMessage << std::endl;
    }
    // VK_FALSE lets the Vulkan call that raised the message carry on; VK_TRUE would abort it.
    return VK_FALSE;
}

// Serves both the instance's creation chain and the standalone messenger. It is returned by value
// with a null pNext, so createInstance can link its own structures to its copy.
VkDebugUtilsMessengerCreateInfoEXT debugMessengerDescription() {
    VkDebugUtilsMessengerCreateInfoEXT description{};
    description.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    description.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT |
                                  VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
                                  VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    description.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                              VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                              VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    description.pfnUserCallback = debugMessengerCallback;
    return description;
}

// The one source for the entity pipelines' bindings and for entitySetLayout. The two must agree in
// numbers, types and stages, or a set made from the layout could not be bound with those
// pipelines. Uniform buffers take bindings 0 to 2 and textures 3 to 10.
std::vector<VkDescriptorSetLayoutBinding> entityBindings() {
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (uint32_t binding = 0; binding < kEntityUniformBufferBindings; ++binding) {
        bindings.push_back(initializers::descriptorSetLayoutBinding(
            VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, binding));
    }
    for (uint32_t binding = kEntityUniformBufferBindings;
         binding < kEntityUniformBufferBindings + kEntityTextureBindings; ++binding) {
        bindings.push_back(initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                                    VK_SHADER_STAGE_FRAGMENT_BIT, binding));
    }
    return bindings;
}

// Relies on vornReportFatalError not coming back, since returning from a [[noreturn]] function is
// undefined. The line is a parameter so that the report points at the caller.
[[noreturn]] void setupFailure(const std::string& message, int line) { vornReportFatalError(message, kUnit, line); }

}  // namespace

VulkanContext::VulkanContext(GLFWwindow* window, int32_t requestedWidth, int32_t requestedHeight,
                             bool presentModeImmediate, bool enableValidationFeatures, bool enableDebugMessenger,
                             const QualityForDevice& qualityFor)
    : window(window) {
    // Fields that updateCamera does not fill start as zero bytes.
    std::memset(&entityUniforms, 0, sizeof(entityUniforms));
    createInstance(enableValidationFeatures, enableDebugMessenger);
    // Comes before the device, because the device and its queue family are picked by whether they
    // can present to this surface.
    VORN_REQUIRE_VK(glfwCreateWindowSurface(instance, window, nullptr, &surface), kUnit);
    createDevice();
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    // Asked once the device is known, so the quality can depend on it; an empty qualityFor gives
    // SceneQuality's defaults. The scale has to be stored before sceneScaled() is called below.
    const SceneQuality quality = qualityFor ? qualityFor(properties) : SceneQuality{};
    renderScale = quality.renderScale;
    dynamicResolution = quality.dynamicResolution;
    shading = quality.shading;
    std::cout << shadingLine(shading) << std::endl;
    // Positive: the window refuses a side of 0 or less. The framework refuses one below 128.
    immediatePresent = presentModeImmediate;
    createSwapchain({static_cast<uint32_t>(requestedWidth), static_cast<uint32_t>(requestedHeight)},
                    presentModeImmediate);

    // Follows createSwapchain, which settles the size. The image and both clear values are handed
    // over in initFramework, so they must be ready before it.
    createDepthImage();
    clearDepth.depthStencil = {1.0f, 0};
    clearColor.color = {{0.005f, 0.01f, 0.02f, 1.0f}};
    initFramework();
    // An unscaled scene leaves scaledScenePass null, and sceneRenderPass() then falls back to the
    // framework's pass.
    if (sceneScaled()) {
        // Left for sampling. The glow's emission is written as the scene shades where each pipeline
        // of the pass may leave that attachment alone; else it keeps a pass of its own and the
        // scene's pass has the framework's formats.
        scaledScenePass = createSampledTargetRenderPass(device, surfaceFormat.format, depthFormat,
                                                        independentBlend ? emissionFormat : VK_FORMAT_UNDEFINED);
        emissionInScenePass = independentBlend;
    }

    // Comes after the pass is decided: the stored configuration copies the pass handle and the
    // emission output, so a later change would not reach the pipelines.
    createEntityPipelines();
    createDescriptorObjects();
    VkCommandPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    poolInfo.queueFamilyIndex = queueFamilyIndex;
    VORN_REQUIRE_VK(vkCreateCommandPool(device, &poolInfo, nullptr, &commandPool), kUnit);
    createSampler(quality.trilinearMaterialMaps);
    lightUniforms.createBuffers();
}

// Extensions and layers are added only where offered, so a machine without the validation layer
// can still get an instance.
void VulkanContext::createInstance(bool enableValidationFeatures, bool enableDebugMessenger) {
    VkApplicationInfo applicationInfo{};
    applicationInfo.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    applicationInfo.pApplicationName = "VORN_VK_Solution";
    applicationInfo.applicationVersion = 0xF9401001u;  // major 2021, minor 1, patch 1, truncated to 32 bits
    applicationInfo.pEngineName = "VORN_VK_Library";
    // The same packing as above, with patch 0.
    applicationInfo.engineVersion = 0xF9401000u;
    applicationInfo.apiVersion = VK_API_VERSION_1_1;

    std::vector<const char*> extensions;
    uint32_t glfwCount = 0;
    const char** glfwExtensions = glfwGetRequiredInstanceExtensions(&glfwCount);
    for (uint32_t index = 0; index < glfwCount; ++index) {
        addInstanceExtensionIfSupported(glfwExtensions[index], extensions);
    }
    uint32_t frameworkCount = 0;
    const char** frameworkExtensions = vornGetRequiredInstanceExtensions(frameworkCount);
    for (uint32_t index = 0; index < frameworkCount; ++index) {
        addInstanceExtensionIfSupported(frameworkExtensions[index], extensions);
    }
    addInstanceExtensionIfSupported(VK_EXT_VALIDATION_FEATURES_EXTENSION_NAME, extensions);
    for (const char* extension : extensions) {
        std::cout << "Added instance extension: " << extension << std::endl;
    }

    std::vector<const char*> layers;
    addInstanceLayerIfSupported("VK_LAYER_KHRONOS_validation", layers);

    // Chained to the instance itself, so messages of instance creation and destruction are seen too.
    VkDebugUtilsMessengerCreateInfoEXT messengerDescription = debugMessengerDescription();
    const VkValidationFeatureEnableEXT enabledFeatures[] = {
        VK_VALIDATION_FEATURE_ENABLE_GPU_ASSISTED_EXT, VK_VALIDATION_FEATURE_ENABLE_BEST_PRACTICES_EXT,
        VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT};
    VkValidationFeaturesEXT validationFeatures{};
    validationFeatures.sType = VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT;
    validationFeatures.enabledValidationFeatureCount = 3;
    validationFeatures.pEnabledValidationFeatures = enabledFeatures;
    // The chain then runs from createInfo through messengerDescription to validationFeatures. All
    // are locals of this function, so the pointers stay valid until vkCreateInstance returns.
    if (enableValidationFeatures) {
        messengerDescription.pNext = &validationFeatures;
    }

    VkInstanceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    createInfo.pNext = &messengerDescription;
    createInfo.pApplicationInfo = &applicationInfo;
    createInfo.enabledLayerCount = static_cast<uint32_t>(layers.size());
    createInfo.ppEnabledLayerNames = layers.data();
    createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    createInfo.ppEnabledExtensionNames = extensions.data();
    VORN_REQUIRE_VK(vkCreateInstance(&createInfo, nullptr, &instance), kUnit);

    if (enableDebugMessenger) {
        // The validation features belong to instance creation, so the link is cut before the
        // description is used again for the messenger itself.
        messengerDescription.pNext = nullptr;
        // An extension function, looked up through the instance. A null pointer is turned into an
        // error code, so a missing function and a refused creation end in the same exception.
        auto create = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance, "vkCreateDebugUtilsMessengerEXT"));
        const VkResult result = create ? create(instance, &messengerDescription, nullptr, &debugMessenger)
                                       : VK_ERROR_EXTENSION_NOT_PRESENT;
        if (result != VK_SUCCESS) {
            throw std::runtime_error("failed to set up debug messenger!");
        }
    }
}

// Picks the device, opens one queue that both draws and presents, and records what later steps go
// by: cpuDevice, textureUpload, independentBlend and hasSynchronization2.
void VulkanContext::createDevice() {
    uint32_t deviceCount = 0;
    vkEnumeratePhysicalDevices(instance, &deviceCount, nullptr);
    if (deviceCount == 0) {
        setupFailure("Vulkan does not recognize any physical devices.", __LINE__);
    }
    std::vector<VkPhysicalDevice> devices(deviceCount);
    vkEnumeratePhysicalDevices(instance, &deviceCount, devices.data());
    physicalDevice = devices[selectPhysicalDevice(devices, surface)];
    queueFamilyIndex = findGraphicsAndPresentQueueFamily(physicalDevice, surface);
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    cpuDevice = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    // On a software device the blocks are decoded once at load, so its fetches read plain RGBA8
    // texels. Other devices keep the compressed blocks, which take a quarter of that memory or
    // less.
    textureUpload = cpuDevice ? TextureUpload::Decoded : TextureUpload::AsStored;

    std::vector<const char*> extensions;
    addDeviceExtensionIfSupported(VK_KHR_SWAPCHAIN_EXTENSION_NAME, physicalDevice, extensions);
    addDeviceExtensionIfSupported(VK_KHR_SYNCHRONIZATION_2_EXTENSION_NAME, physicalDevice, extensions);
    addDeviceExtensionIfSupported(VK_KHR_CREATE_RENDERPASS_2_EXTENSION_NAME, physicalDevice, extensions);
    // The list holds only what the device offers, so finding the name here means the extension is
    // supported and will be enabled.
    for (const char* extension : extensions) {
        if (std::strcmp(extension, VK_KHR_SYNCHRONIZATION_2_EXTENSION_NAME) == 0) {
            hasSynchronization2 = true;
        }
    }

    VkPhysicalDeviceFeatures available;
    vkGetPhysicalDeviceFeatures(physicalDevice, &available);
    // Checked ahead of vkCreateDevice, which would refuse a missing feature with a general error
    // code; here the message names the feature.
    if (!available.tessellationShader) {
        setupFailure("Device does not support tessellation shaders!", __LINE__);
    }
    if (!available.fillModeNonSolid) {
        setupFailure("Device does not support non-solid fill modes for tesselation!", __LINE__);
    }
    if (!available.samplerAnisotropy) {
        setupFailure("Device does not support sampler anisotropy tesselation!", __LINE__);
    }
    // Starts with every feature off, so one that a pipeline or sampler comes to need must be added
    // here. The first three are required and were checked above; the optional ones below copy the
    // device's answer, so they cannot make creation fail.
    VkPhysicalDeviceFeatures enabled{};
    enabled.tessellationShader = VK_TRUE;
    enabled.fillModeNonSolid = VK_TRUE;
    enabled.samplerAnisotropy = VK_TRUE;
    // Lets tests count what the tessellation stages generate; costs nothing unless a query runs.
    enabled.pipelineStatisticsQuery = available.pipelineStatisticsQuery;
    // A scaled scene's pipelines write its colour and the glow's emission with their own masks.
    enabled.independentBlend = available.independentBlend;
    independentBlend = available.independentBlend == VK_TRUE;

    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo{};
    queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queueInfo.queueFamilyIndex = queueFamilyIndex;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;

    VkPhysicalDeviceSynchronization2FeaturesKHR synchronization2{};
    synchronization2.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SYNCHRONIZATION_2_FEATURES_KHR;
    synchronization2.synchronization2 = VK_TRUE;

    VkDeviceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    // Enabling the extension does not turn the feature on, and the feature structure needs its
    // extension, so the two go in together or not at all.
    createInfo.pNext = hasSynchronization2 ? &synchronization2 : nullptr;
    createInfo.queueCreateInfoCount = 1;
    createInfo.pQueueCreateInfos = &queueInfo;
    createInfo.enabledExtensionCount = static_cast<uint32_t>(extensions.size());
    createInfo.ppEnabledExtensionNames = extensions.data();
    createInfo.pEnabledFeatures = &enabled;
    VORN_REQUIRE_VK(vkCreateDevice(physicalDevice, &createInfo, nullptr, &device), kUnit);

    // A null entry point withdraws the flag. While hasSynchronization2 is true after this,
    // cmdPipelineBarrier2 can be called.
    if (hasSynchronization2) {
        cmdPipelineBarrier2 =
            reinterpret_cast<PFN_vkCmdPipelineBarrier2KHR>(vkGetDeviceProcAddr(device, "vkCmdPipelineBarrier2KHR"));
        hasSynchronization2 = cmdPipelineBarrier2 != nullptr;
    }
    // Index 0 is the single queue requested above. It belongs to the device and is not destroyed
    // separately.
    vkGetDeviceQueue(device, queueFamilyIndex, 0, &queue);
}

// Takes the current extent, so it has to be made anew whenever the swapchain changes size.
void VulkanContext::createDepthImage() {
    depthImage = vornCreateImageWithBackingMemory(physicalDevice, device, extent().width, extent().height,
                                                  depthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
}

// The order matters. The device idles first, because submitted frames may still use the old
// images. The old swapchain is destroyed only after its successor has been made from it, and the
// framework is told last, when the new colour and depth images exist. The entity pipelines can
// stay across a change of size because their viewport is dynamic.
void VulkanContext::recreateSwapchain(VkExtent2D framebuffer) {
    VORN_REQUIRE_VK(vkDeviceWaitIdle(device), kUnit);
    const VkSwapchainKHR old = swapchain;
    // A minimised window can report a side of 0, which a swapchain may not have: 0x600 is
    // requested as 1x600. The call overwrites the swapchain member, which is why the old handle
    // was saved.
    createSwapchain({std::max(framebuffer.width, 1u), std::max(framebuffer.height, 1u)}, immediatePresent, old);
    vkDestroySwapchainKHR(device, old, nullptr);
    vornDestroyImageAndItsBackingMemory(depthImage);
    createDepthImage();
    vornRecreateSwapchainImages(swapchainConfig());
}

// Also settles surfaceFormat, width, height, swapchainImages and copyableSwapchain. `old` is
// passed to the driver so it can reuse resources, but it remains the caller's to destroy.
void VulkanContext::createSwapchain(VkExtent2D requested, bool presentModeImmediate, VkSwapchainKHR old) {
    surfaceFormat = chooseSurfaceFormat(physicalDevice, surface);
    const VkSurfaceTransformFlagBitsKHR preTransform = getSurfaceCurrentTransform(physicalDevice, surface);

    // Queried at each call, since the extents a surface allows change with its window.
    VkSurfaceCapabilitiesKHR capabilities{};
    VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities), kUnit);
    uint32_t modeCount = 0;
    VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &modeCount, nullptr), kUnit);
    std::vector<VkPresentModeKHR> presentModes(modeCount);
    VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfacePresentModesKHR(physicalDevice, surface, &modeCount, presentModes.data()),
                  kUnit);
    // The second query writes back how many modes it stored, which may be fewer than first
    // counted. Left-over entries would be zero, which reads as VK_PRESENT_MODE_IMMEDIATE_KHR.
    presentModes.resize(modeCount);

    const VkExtent2D chosen = chooseSwapchainExtent(requested, capabilities);
    // A surface may be larger than the device can draw into (an X window of tens of thousands of
    // pixels): refused here rather than left to fail in every image and framebuffer.
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    const VkPhysicalDeviceLimits& limits = properties.limits;
    // The tighter of two limits applies: with 16384 for framebuffers and 8192 for images, a window
    // 10000 pixels wide is refused.
    const uint32_t maxWidth = std::min(limits.maxFramebufferWidth, limits.maxImageDimension2D);
    const uint32_t maxHeight = std::min(limits.maxFramebufferHeight, limits.maxImageDimension2D);
    if (chosen.width > maxWidth || chosen.height > maxHeight) {
        setupFailure("The window of " + std::to_string(chosen.width) + "x" + std::to_string(chosen.height) +
                         " pixels is larger than the device can draw into (" + std::to_string(maxWidth) + "x" +
                         std::to_string(maxHeight) + ")",
                     __LINE__);
    }
    // The size chosen, which may differ from the one requested. It is stored only after the limit
    // check, and sceneScaled and sceneFrameAt measure against it.
    width = static_cast<int32_t>(chosen.width);
    height = static_cast<int32_t>(chosen.height);

    VkSwapchainCreateInfoKHR createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    createInfo.surface = surface;
    createInfo.minImageCount = chooseSwapchainImageCount(capabilities);
    createInfo.imageFormat = surfaceFormat.format;
    createInfo.imageColorSpace = surfaceFormat.colorSpace;
    createInfo.imageExtent = chosen;
    createInfo.imageArrayLayers = 1;
    // Copied from for screenshots and step captures, where the surface allows it.
    createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT |
                            (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
    // One queue family both draws and presents, so the images need no ownership transfers.
    createInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    createInfo.queueFamilyIndexCount = 1;
    createInfo.pQueueFamilyIndices = &queueFamilyIndex;
    createInfo.preTransform = preTransform;
    createInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    createInfo.presentMode = choosePresentMode(presentModeImmediate, presentModes);
    createInfo.clipped = VK_TRUE;
    createInfo.oldSwapchain = old;
    VORN_REQUIRE_VK(vkCreateSwapchainKHR(device, &createInfo, nullptr, &swapchain), kUnit);
    // True when the transfer bit survived the mask above, so the images may be copied from.
    copyableSwapchain = (createInfo.imageUsage & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;

    // minImageCount is only a lower bound, so the driver is asked how many images it made. They
    // belong to the swapchain and go when it is destroyed.
    uint32_t imageCount = 0;
    vkGetSwapchainImagesKHR(device, swapchain, &imageCount, nullptr);
    swapchainImages.resize(imageCount);
    vkGetSwapchainImagesKHR(device, swapchain, &imageCount, swapchainImages.data());
}

// A snapshot of handles, to be built once the swapchain and depth image exist and again after they
// are replaced. Each entry has its own colour image, but all share the one depth image.
VornSwapchainConfig VulkanContext::swapchainConfig() const {
    VornSwapchainConfig config;
    config.swapchainHandle = swapchain;
    config.imageExtent = extent();
    for (VkImage image : swapchainImages) {
        VornSwapchainFramebufferComposition composition;
        composition.colorAttachmentImageDetails = {image, surfaceFormat.format, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                                                   clearColor};
        composition.depthAttachmentImageDetails = {depthImage, depthFormat,
                                                   VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, clearDepth};
        config.swapchainImages.push_back(composition);
    }
    return config;
}

void VulkanContext::initFramework() {
    if (!vornInitFramework(instance, surface, physicalDevice, device, queue, swapchainConfig())) {
        setupFailure("Failed to init framework", __LINE__);
    }
}

// Dynamic resolution counts as scaled even when the largest scene fills the window: a later frame
// may shrink, and the render pass is chosen only once, in the constructor.
bool VulkanContext::sceneScaled() const {
    const VkExtent2D scene = maxSceneExtent();
    return dynamicResolution || scene.width != static_cast<uint32_t>(width) ||
           scene.height != static_cast<uint32_t>(height);
}

// With dynamic resolution and a renderScale of 0.8, a scale of 0.5 stays 0.5, 0.9 becomes 0.8 and
// 0.01 becomes 0.05. NaN would pass through both comparisons, so a scale that is not finite gives
// 0.8 instead. Without dynamic resolution `scale` is ignored.
SceneFrame VulkanContext::sceneFrameAt(float scale) const {
    const float share =
        dynamicResolution && std::isfinite(scale) ? std::min(std::max(scale, 0.05f), renderScale) : renderScale;
    return {share, scaledSceneExtent(width, height, share)};
}

// The fallback needs the framework to be initialised, so this is not to be called before
// initFramework.
VkRenderPass VulkanContext::sceneRenderPass() const {
    return scaledScenePass != VK_NULL_HANDLE ? scaledScenePass : vornGetRenderPass();
}

// Makes no pipeline yet. It stores the part of the configuration that all variants share, which
// entityPipeline completes with the fill and cull modes.
void VulkanContext::createEntityPipelines() {
    VornGraphicsPipelineConfig config;
    config.vertexShader = "texture.vert";
    config.fragmentShader = "texture.frag";
    config.vertexBindings = meshVertexBindings();
    config.vertexAttributes = meshVertexAttributes();
    config.descriptorSetLayoutBindings = entityBindings();
    // Set while recording, over the scene's extent that frame.
    config.dynamicViewport = true;
    config.renderPass = sceneRenderPass();
    // The cheaper paths chosen at start, and the emission output where the scene's pass has it
    // (texture.vert has no paths of its own).
    config.fragmentShaderPreamble = entityFragmentPreamble();
    if (emissionInScenePass) {
        // The shader's second output: what the surface emits, for the glow.
        config.laterColorAttachmentWriteMasks = {kAllColorComponents};
    }
    entityPipelineConfig = config;
}

// At most six pipelines exist, two fill modes by three cull modes. cullMode wraps round, so 4
// shares the slot of 1, back-face culling. The context owns the returned handle and keeps it until
// the destructor; the first request for a combination also pays for its creation.
VkPipeline VulkanContext::entityPipeline(bool wireframe, uint8_t cullMode) {
    // Made when first drawn with: on a software rasteriser each pipeline holds megabytes of
    // compiled code, and most switch combinations are never used.
    VkPipeline& pipeline = entityPipelines[wireframe ? 1 : 0][cullMode % 3];
    if (pipeline == VK_NULL_HANDLE) {
        const VkCullModeFlags cullModes[] = {VK_CULL_MODE_NONE, VK_CULL_MODE_BACK_BIT, VK_CULL_MODE_FRONT_BIT};
        // Works on a copy, so one variant's modes do not reach the shared configuration.
        VornGraphicsPipelineConfig config = entityPipelineConfig;
        config.polygonMode = wireframe ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
        config.cullMode = cullModes[cullMode % 3];
        pipeline = vornCreateGraphicsPipeline(config);
    }
    return pipeline;
}

void VulkanContext::createDescriptorObjects() {
    const VkDescriptorPoolSize poolSizes[] = {{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, kUniformBufferDescriptors},
                                              {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kImageSamplerDescriptors}};
    VkDescriptorPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    // Needed to give back single sets, as freeDescriptorSets does; without it they could only be
    // returned by resetting the whole pool.
    poolInfo.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
    poolInfo.maxSets = kMaxDescriptorSets;
    poolInfo.poolSizeCount = 2;
    poolInfo.pPoolSizes = poolSizes;
    VORN_REQUIRE_VK(vkCreateDescriptorPool(device, &poolInfo, nullptr, &descriptorPool), kUnit);

    const std::vector<VkDescriptorSetLayoutBinding> entity = entityBindings();
    const VkDescriptorSetLayoutCreateInfo entityInfo = initializers::descriptorSetLayoutCreateInfo(entity);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &entityInfo, nullptr, &entitySetLayout), kUnit);

    // A smaller layout beside the entity one: a uniform buffer at binding 0 for both stages and a
    // texture at binding 1 for the fragment stage.
    const std::vector<VkDescriptorSetLayoutBinding> pass = {
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
                                                 VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0),
        initializers::descriptorSetLayoutBinding(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
                                                 VK_SHADER_STAGE_FRAGMENT_BIT, 1)};
    const VkDescriptorSetLayoutCreateInfo passInfo = initializers::descriptorSetLayoutCreateInfo(pass);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &passInfo, nullptr, &passSetLayout), kUnit);
}

// Makes a second sampler only if the material maps are to read a single mip level. Otherwise
// materialSampler is the same handle as textureSampler, and code that destroys them has to allow
// for that.
void VulkanContext::createSampler(bool trilinearMaterialMaps) {
    VkSamplerCreateInfo samplerInfo = initializers::samplerCreateInfo();
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    // Reads outside 0 to 1 in U or V fade to transparent black at the edge instead of repeating
    // the texture.
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    samplerInfo.borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    samplerInfo.anisotropyEnable = VK_FALSE;
    samplerInfo.compareEnable = VK_FALSE;
    samplerInfo.minLod = 0.0f;
    // Equal to VK_LOD_CLAMP_NONE, so the whole mip chain can be used.
    samplerInfo.maxLod = 1000.0f;
    samplerInfo.unnormalizedCoordinates = VK_FALSE;
    VORN_REQUIRE_VK(vkCreateSampler(device, &samplerInfo, nullptr, &textureSampler), kUnit);
    materialSampler = textureSampler;
    if (!trilinearMaterialMaps) {
        // Half the texel reads; the lighting maps keep blending, their levels are sharp steps of blur.
        samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
        VORN_REQUIRE_VK(vkCreateSampler(device, &samplerInfo, nullptr, &materialSampler), kUnit);
    }
    std::cout << "ENGINE: material maps sampled "
              << (trilinearMaterialMaps ? "trilinearly (the two nearest mip levels blended)"
                                        : "from their nearest mip level")
              << std::endl;
}

// What was made from the device goes before the device, and the surface and messenger go before
// the instance.
VulkanContext::~VulkanContext() {
    // Objects may not be destroyed while submitted work still uses them.
    vkDeviceWaitIdle(device);
    std::cout << "ENGINE: cleaning-up Vulkan" << std::endl;
    vornDestroyImageAndItsBackingMemory(depthImage);
    // Null when the scene is not scaled, which the destroy call ignores.
    vkDestroyRenderPass(device, scaledScenePass, nullptr);
    vkDestroyDescriptorSetLayout(device, entitySetLayout, nullptr);
    vkDestroyDescriptorSetLayout(device, passSetLayout, nullptr);
    // Sets still allocated from the pool go with it and may not be used or freed afterwards.
    vkDestroyDescriptorPool(device, descriptorPool, nullptr);
    // Equal handles mean one shared sampler, which is then destroyed only once, below.
    if (materialSampler != textureSampler) {
        vkDestroySampler(device, materialSampler, nullptr);
    }
    vkDestroySampler(device, textureSampler, nullptr);
    lightUniforms.destroyBuffers();
    vkDestroyCommandPool(device, commandPool, nullptr);
    // Combinations that were never drawn with are still null. The others were made through the
    // framework, so they are returned to it while it still exists.
    for (auto& byCullMode : entityPipelines) {
        for (VkPipeline pipeline : byCullMode) {
            if (pipeline != VK_NULL_HANDLE) {
                vornDestroyGraphicsPipeline(pipeline);
            }
        }
    }
    // Precedes the swapchain whose images the framework was given and the device it was set up
    // with.
    vornDestroyFramework();
    vkDestroySwapchainKHR(device, swapchain, nullptr);
    vkDestroyDevice(device, nullptr);
    vkDestroySurfaceKHR(instance, surface, nullptr);
    // Looked up while the instance is alive; the pointer is null where the debug extension was not
    // enabled.
    auto destroyMessenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance, "vkDestroyDebugUtilsMessengerEXT"));
    if (destroyMessenger) {
        destroyMessenger(instance, debugMessenger, nullptr);
    }
    vkDestroyInstance(instance, nullptr);
}

// Changes only the copy in host memory; no buffer is written here, so a uniform write must follow
// before shaders see the new camera.
void VulkanContext::updateCamera(const Camera& camera) {
    entityUniforms.viewProjection = camera.viewProjection();
    entityUniforms.cameraPosition = glm::vec4(camera.position(), 1.0f);
    entityUniforms.frameColor = glm::vec4(1.0f);
}

// Makes a buffer with its own memory and can fill it. Failed creation or allocation is fatal, but
// the result of binding is returned for the caller to check. `data` may be null; otherwise it must
// hold `size` bytes and the memory must be host-visible.
VkResult VulkanContext::createBuffer(VkBufferUsageFlags usageFlags, VkMemoryPropertyFlags memoryPropertyFlags,
                                     DeviceBuffer* buffer, VkDeviceSize size, const void* data) {
    buffer->device = device;
    VkBufferCreateInfo bufferInfo{};
    bufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bufferInfo.usage = usageFlags;
    bufferInfo.size = size;
    bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    VORN_REQUIRE_VK(vkCreateBuffer(device, &bufferInfo, nullptr, &buffer->buffer), kUnit);

    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device, buffer->buffer, &requirements);
    VkMemoryAllocateInfo allocateInfo = initializers::memoryAllocateInfo();
    // The driver may ask for more than the buffer's size: 100 bytes may need 256 of memory.
    // buffer->size still records the 100.
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex = getMemoryType(requirements.memoryTypeBits, memoryPropertyFlags);
    // Declared outside the branch because allocateInfo may point to it until the allocation below.
    // A buffer whose address is taken needs memory allocated with this flag.
    VkMemoryAllocateFlagsInfo allocateFlags{};
    if (usageFlags & VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT) {
        allocateFlags.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO;
        allocateFlags.flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT;
        allocateInfo.pNext = &allocateFlags;
    }
    VORN_REQUIRE_VK(allocateCountedMemory(device, allocateInfo, &buffer->memory), kUnit);

    buffer->alignment = requirements.alignment;
    buffer->size = size;
    buffer->usageFlags = usageFlags;
    buffer->memoryPropertyFlags = memoryPropertyFlags;

    if (data != nullptr) {
        buffer->map();
        std::memcpy(buffer->mapped, data, static_cast<size_t>(size));
        // Writes to memory that is not coherent may stay invisible to the device until flushed,
        // and a flush needs the memory still mapped.
        if ((memoryPropertyFlags & VK_MEMORY_PROPERTY_HOST_COHERENT_BIT) == 0) {
            buffer->flush();
        }
        buffer->unmap();
    }

    buffer->setupDescriptor();
    return buffer->bind();
}

// With `found` given, a failed search returns 0 and clears the flag. Since 0 is also a valid
// index, the caller must test the flag, not the index. Without `found`, a failed search throws.
uint32_t VulkanContext::getMemoryType(uint32_t typeBits, VkMemoryPropertyFlags properties, VkBool32* found) const {
    VkPhysicalDeviceMemoryProperties memoryProperties;
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, &memoryProperties);
    const std::optional<uint32_t> index = findMemoryTypeIndex(memoryProperties, typeBits, properties);
    if (found) {
        *found = index ? VK_TRUE : VK_FALSE;
        return index.value_or(0);
    }
    if (!index) {
        throw std::runtime_error("Could not find a matching memory type");
    }
    return *index;
}

// The buffer comes from the context's own pool, so that pool is the one to name when freeing it,
// for example through flushCommandBuffer.
VkCommandBuffer VulkanContext::createCommandBuffer(VkCommandBufferLevel level, bool begin) {
    VkCommandBufferAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocateInfo.commandPool = commandPool;
    allocateInfo.level = level;
    allocateInfo.commandBufferCount = 1;
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkAllocateCommandBuffers(device, &allocateInfo, &commandBuffer), kUnit);
    if (begin) {
        // With no usage flags the recording may be submitted repeatedly, but not again while an
        // earlier submission is pending.
        VkCommandBufferBeginInfo beginInfo{};
        beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        VORN_REQUIRE_VK(vkBeginCommandBuffer(commandBuffer, &beginInfo), kUnit);
    }
    return commandBuffer;
}

// Depends on whether the scene writes emission, so it is meaningful only after the constructor has
// chosen the scene's pass.
std::string VulkanContext::entityFragmentPreamble() const {
    return shadingDefines() + (sceneWritesEmission() ? kEmissionOutputPreamble : "");
}

// While frameUploads is set, the bytes are handed to it. Otherwise they are copied straight in,
// and the buffer must be host-coherent.
void VulkanContext::writeUniforms(VkBuffer buffer, const void* data, VkDeviceSize size) {
    if (frameUploads != nullptr) {
        frameUploads->write(buffer, data, size);
    } else {
        vornCopyDataIntoHostCoherentBuffer(buffer, data, static_cast<size_t>(size));
    }
}

// Makes the same choice, but the direct path copies to buffer.mapped and does not flush. The
// buffer must therefore be mapped already, host-coherent and at least `size` bytes long.
void VulkanContext::writeUniforms(DeviceBuffer& buffer, const void* data, VkDeviceSize size) {
    if (frameUploads != nullptr) {
        frameUploads->write(buffer.buffer, data, size);
    } else {
        std::memcpy(buffer.mapped, data, static_cast<size_t>(size));
    }
}

// The commands have finished when this returns; a null buffer is ignored. `pool` is used only when
// `free` is set and must be the one the buffer came from. The handle is passed by value, so after
// a free the caller's copy must not be used again.
void VulkanContext::flushCommandBuffer(VkCommandBuffer commandBuffer, VkQueue submitQueue, VkCommandPool pool,
                                       bool free) {
    if (commandBuffer == VK_NULL_HANDLE) {
        return;
    }
    VORN_REQUIRE_VK(vkEndCommandBuffer(commandBuffer), kUnit);
    submitAndWait(device, submitQueue, commandBuffer);
    if (free) {
        vkFreeCommandBuffers(device, pool, 1, &commandBuffer);
    }
}

// Expects the pipeline and its descriptor sets to be bound already. Positions, normals and texture
// coordinates go to bindings 0, 1 and 2, an order the pipeline's vertex input has to match, and
// the indices are read as 32-bit.
void drawMesh(const GpuGeometry& mesh, VkCommandBuffer commandBuffer) {
    const VkBuffer vertexBuffers[] = {mesh.positionsBuffer, mesh.normalsBuffer, mesh.texCoordsBuffer};
    const VkDeviceSize offsets[] = {0, 0, 0};
    vkCmdBindVertexBuffers(commandBuffer, 0, 3, vertexBuffers, offsets);
    vkCmdBindIndexBuffer(commandBuffer, mesh.indicesBuffer, 0, VK_INDEX_TYPE_UINT32);
    vkCmdDrawIndexed(commandBuffer, mesh.indexCount, 1, 0, 0, 0);
}
