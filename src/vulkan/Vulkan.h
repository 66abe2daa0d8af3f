// The Vulkan context of the one window: instance, device, swapchain and depth image, the framework
// built on them, and what every drawn entity shares (set layouts, descriptor pool, sampler,
// entity pipelines, the staging uniform record and the light uniforms).
#pragma once

#include "Utils.h"
#include "core/EntityShading.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/EntityUniforms.h"
#include "vulkan/LightUniforms.h"
#include "vulkan/SceneExtent.h"
#include "vulkan/VORNHelper.h"
#include "assets/VulkanGeometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <vulkan/vulkan.h>

class Camera;
class FrameUploads;

/// How the scene is drawn, which the settings decide for the device they are given.
struct SceneQuality {
    /// Off: the entities' material maps from their nearest mip level instead of a blend of the two
    /// nearest.
    bool trilinearMaterialMaps = true;
    /// The 3-D scene is drawn at this share of the window's extent (see `sceneFrameAt`).
    float renderScale = 1.0f;
    /// `renderScale` is the largest share, and the scene may be drawn smaller from frame to frame.
    bool dynamicResolution = false;
    /// The entity shader's cheaper paths.
    EntityShading shading;
};

/// The scene's quality for the chosen device; asked once, before anything is made for the device.
using QualityForDevice = std::function<SceneQuality(const VkPhysicalDeviceProperties& device)>;

class VulkanContext {
public:
    /// Brings Vulkan up for `window`, asking for a swapchain of `requestedWidth` x `requestedHeight`;
    /// the surface may decide otherwise (see `width`). `qualityFor` (none: the full quality of
    /// `SceneQuality`'s defaults) picks how the scene is drawn once the device is chosen.
    VulkanContext(GLFWwindow* window, int32_t requestedWidth, int32_t requestedHeight, bool presentModeImmediate,
                  bool enableValidationFeatures, bool enableDebugMessenger, const QualityForDevice& qualityFor = {});
    ~VulkanContext();
    VulkanContext(const VulkanContext&) = delete;
    VulkanContext& operator=(const VulkanContext&) = delete;

    /// The largest extent the scene is drawn at: the window's, times the render scale. The scene's
    /// targets have this size; a smaller scene covers their top-left corner.
    VkExtent2D maxSceneExtent() const { return scaledSceneExtent(width, height, renderScale); }
    /// The scene drawn at `scale` of the window: clamped to 0.05 up to the render scale, and the
    /// render scale itself without dynamic resolution (or for a scale that is not a number).
    SceneFrame sceneFrameAt(float scale) const;
    /// The scene at its largest: at the render scale.
    SceneFrame largestSceneFrame() const { return sceneFrameAt(renderScale); }
    /// The scene is drawn below the window's resolution, or may be (into its own target, then
    /// enlarged).
    bool sceneScaled() const;
    /// The render pass the scene is drawn in, and every pipeline drawing it is made for: the
    /// scene target's when the scene is scaled, else the framework's.
    VkRenderPass sceneRenderPass() const;
    /// The scene's pass also writes the glow's emission, into a second colour attachment of
    /// `emissionFormat` (where the scene is scaled and the device blends each attachment by its
    /// own state); otherwise the glow draws the emission in a pass of its own.
    bool sceneWritesEmission() const { return emissionInScenePass; }
    /// `width` x `height`.
    VkExtent2D extent() const { return {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}; }
    /// The swapchain image at `index` (the framework's current one for this frame's picture).
    VkImage swapchainImage(uint32_t index) const { return swapchainImages.at(index); }
    /// Whether the swapchain images may be copied from (for screenshots).
    bool swapchainCopyable() const { return copyableSwapchain; }
    /// The swapchain images' format, which the framework's render pass draws into.
    VkFormat colorFormat() const { return surfaceFormat.format; }
    /// The format of the framework's depth attachment.
    static constexpr VkFormat depthFormat = VK_FORMAT_D32_SFLOAT;
    /// The glow's emission and its blurred targets: linear light, 8 bits a channel.
    static constexpr VkFormat emissionFormat = VK_FORMAT_R8G8B8A8_UNORM;

    /// The window's surface changed (resized, maximised, full screen, a monitor change): once the
    /// device is idle, the swapchain and the depth image are made anew at the window's framebuffer
    /// size and handed to the framework; `width` and `height` follow. No pipeline is made again.
    void recreateSwapchain(VkExtent2D framebuffer);

    /// Writes the camera into the shared uniform record (once per frame, before the entities).
    void updateCamera(const Camera& camera);

    /// Creates `buffer` with its own memory, optionally filled with `data`; returns the bind result.
    VkResult createBuffer(VkBufferUsageFlags usageFlags, VkMemoryPropertyFlags memoryPropertyFlags,
                          DeviceBuffer* buffer, VkDeviceSize size, const void* data = nullptr);
    /// The first memory type allowed by `typeBits` with all `properties`. When there is none: with
    /// `found`, sets it false and returns 0; without, throws std::runtime_error.
    uint32_t getMemoryType(uint32_t typeBits, VkMemoryPropertyFlags properties, VkBool32* found = nullptr) const;
    /// One command buffer from `commandPool`, begun (no flags) when `begin` is set.
    VkCommandBuffer createCommandBuffer(VkCommandBufferLevel level, bool begin = false);
    /// Writes uniform data the shaders read into `buffer` (a framework buffer): into the frame's
    /// uploads while a frame is being written, so that a frame still in flight keeps its own
    /// values; else straight into the host-coherent buffer.
    void writeUniforms(VkBuffer buffer, const void* data, VkDeviceSize size);
    /// The same for a mapped buffer of the passes' own.
    void writeUniforms(DeviceBuffer& buffer, const void* data, VkDeviceSize size);
    /// Ends, submits and waits for `commandBuffer`; frees it into `pool` when `free` is set.
    void flushCommandBuffer(VkCommandBuffer commandBuffer, VkQueue submitQueue, VkCommandPool pool,
                            bool free = true);

    VkInstance instance = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT debugMessenger = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;  ///< graphics, transfers and presentation
    uint32_t queueFamilyIndex = 0;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkCommandPool commandPool = VK_NULL_HANDLE;
    VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
    VkDescriptorSetLayout entitySetLayout = VK_NULL_HANDLE;  ///< 13 bindings: 3 uniform buffers, 10 textures
    VkDescriptorSetLayout passSetLayout = VK_NULL_HANDLE;    ///< 1 uniform buffer, 1 texture
    VkSampler textureSampler = VK_NULL_HANDLE;   ///< the lighting maps, and the material maps unless below
    VkSampler materialSampler = VK_NULL_HANDLE;  ///< the material maps: `textureSampler` itself when trilinear
    /// The entity pipeline for the wireframe switch and the cull mode (0 none, 1 back, 2 front),
    /// made when first asked for.
    VkPipeline entityPipeline(bool wireframe, uint8_t cullMode);
    VkImage depthImage = VK_NULL_HANDLE;
    VkClearValue clearColor{};
    VkClearValue clearDepth{};
    /// The swapchain's extent, which everything drawn to the window is sized from: the surface's
    /// size where it has one (full screen takes the video mode's), else the requested size.
    int32_t width = 0;
    int32_t height = 0;
    EntityUniforms entityUniforms{};
    /// The uploads of the frame being written (from their `begin` to their `record`); none:
    /// uniforms are written straight into place.
    FrameUploads* frameUploads = nullptr;
    LightUniforms lightUniforms;
    GLFWwindow* window;
    float renderScale = 1.0f;        ///< the largest scene scale
    bool dynamicResolution = false;  ///< the scene scale may change while the game runs
    /// The device is a software rasteriser (lavapipe), where some formats sample far more slowly.
    bool cpuDevice = false;
    /// The entity shader's cheaper paths, as the quality asked for them.
    EntityShading shading;
    /// The lines every entity fragment shader is compiled with, for `shading`.
    std::string shadingDefines() const { return shaderDefines(shading); }
    /// What the entity fragment shader is compiled with ahead of its source: `shadingDefines`, and
    /// the emission output where the scene's pass writes the glow's emission.
    std::string entityFragmentPreamble() const;
    /// Decoded on a CPU device, whose sampler would decode a compressed block for every texel read.
    TextureUpload textureUpload = TextureUpload::AsStored;

private:
    /// [polygon mode: fill, line][cull mode: none, back, front]; null until first used.
    VkPipeline entityPipelines[2][3] = {};
    VornGraphicsPipelineConfig entityPipelineConfig;

    void createInstance(bool enableValidationFeatures, bool enableDebugMessenger);
    void createDevice();
    /// A swapchain of `requested` (the surface may decide), in place of `old` (none at start).
    void createSwapchain(VkExtent2D requested, bool presentModeImmediate, VkSwapchainKHR old = VK_NULL_HANDLE);
    /// The depth image the framework's pass draws with, at the swapchain's extent.
    void createDepthImage();
    /// The framework's description of the swapchain's images.
    VornSwapchainConfig swapchainConfig() const;
    void initFramework();
    void createEntityPipelines();
    void createDescriptorObjects();
    void createSampler(bool trilinearMaterialMaps);

    VkSurfaceFormatKHR surfaceFormat{};
    bool immediatePresent = false;  ///< asked for at start, asked for again by every new swapchain
    VkRenderPass scaledScenePass = VK_NULL_HANDLE;  ///< only when the scene is scaled
    bool independentBlend = false;     ///< enabled on the device
    bool emissionInScenePass = false;  ///< see `sceneWritesEmission`
    std::vector<VkImage> swapchainImages;
    bool copyableSwapchain = false;  ///< the swapchain images may be copied from
};

/// Binds the mesh's three vertex streams and indices and draws it once.
void drawMesh(const GpuGeometry& mesh, VkCommandBuffer commandBuffer);
