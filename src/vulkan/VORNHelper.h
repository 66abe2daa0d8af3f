// The game's helper library: plain Vulkan routines the framework does not offer. Results go
// through the Vulkan result check; set-up failures are fatal.
#pragma once

#include "assets/Texture.h"
#include "assets/VulkanGeometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

// Device and surface set-up --------------------------------------------------------------------

/// Index of the first device with non-solid fill modes and a family doing graphics and presentation.
uint32_t selectPhysicalDevice(const std::vector<VkPhysicalDevice>& devices, VkSurfaceKHR surface);
/// The first queue family that does graphics and can present to the surface.
uint32_t findGraphicsAndPresentQueueFamily(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface);
/// An 8-bit sRGB format in the sRGB colour space if offered, else the surface's first format.
VkSurfaceFormatKHR chooseSurfaceFormat(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface);
VkSurfaceTransformFlagBitsKHR getSurfaceCurrentTransform(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface);

/// Each appends `name` to `list` when it is offered; an unknown name leaves the list unchanged.
void addDeviceExtensionIfSupported(const char* name, VkPhysicalDevice physicalDevice, std::vector<const char*>& list);
void addInstanceExtensionIfSupported(const char* name, std::vector<const char*>& list);
void addInstanceLayerIfSupported(const char* name, std::vector<const char*>& list);

// Resources and recording ----------------------------------------------------------------------

/// One set of `layout` from `pool`; a failed allocation is fatal.
VkDescriptorSet allocateDescriptorSet(VkDevice device, VkDescriptorPool pool, VkDescriptorSetLayout layout);
/// Frees sets made by allocateDescriptorSet.
VkResult freeDescriptorSets(VkDevice device, VkDescriptorPool pool, uint32_t count, const VkDescriptorSet* sets);
/// Sets made by allocateDescriptorSet and not freed yet.
size_t liveDescriptorSets();

/// Allocates a primary command buffer and fills a one-time-submit begin info; the caller begins it.
void beginSingleTimeCommands(VkDevice device, VkCommandPool pool, VkCommandBuffer* commandBuffer,
                             VkCommandBufferBeginInfo* beginInfo);
/// Submits the ended buffer, waits for it and frees it.
void endSingleTimeCommands(VkDevice device, VkQueue queue, VkCommandPool pool, VkCommandBuffer* commandBuffer);

/// A colour view of every mip level; six layers for a cube view, one otherwise.
VkImageView createImageView(VkDevice device, VkImage image, VkImageViewType viewType, VkFormat format);

/// How a block-compressed DDS texture reaches the GPU.
enum class TextureUpload {
    AsStored,  ///< the compressed blocks, in a BC image
    Decoded    ///< decoded on the CPU into an R8G8B8A8 sRGB image with the same texels
};

/// Uploads a DDS file with its whole mip chain into a sampled image (shader-read-only layout).
Texture loadDdsTexture(VkDevice device, VkQueue queue, VkCommandPool pool, const char* path,
                       TextureUpload upload = TextureUpload::AsStored);
/// The same for one file per layer: 1 file gives a 2-D texture, 6 files a cube texture.
Texture loadDdsTextureLayers(VkDevice device, VkQueue queue, VkCommandPool pool,
                             const std::vector<std::string>& layerFiles,
                             TextureUpload upload = TextureUpload::AsStored);

/// Writes the red channel of the decoded RGBA image `map` into channel `channel` (0 to 2) of the
/// RGBA image `packed`; a `packed` of another size starts over as opaque white of the map's size.
void packMaterialChannel(std::vector<uint8_t>& packed, const std::vector<uint8_t>& map, int channel);
/// The metallic, roughness and ambient-occlusion DDS maps (`paths` in that order, all the same
/// size) decoded and packed into one sRGB RGBA8 texture with its whole mip chain: the entity
/// shader reads all three with one fetch. Each channel decodes as its own map would have.
Texture loadMaterialTexture(VkDevice device, VkQueue queue, VkCommandPool pool, const std::array<std::string, 3>& paths);

/// Binding 0 of `set` = the whole of `buffer`.
void writeUniformBufferDescriptor(VkDevice device, VkDescriptorSet set, VkBuffer buffer);
/// Bindings 0, 1 and 2 of `set` = the whole of each buffer.
void writeUniformBufferDescriptors(VkDevice device, VkDescriptorSet set, VkBuffer buffer0, VkBuffer buffer1,
                                   VkBuffer buffer2);

// Geometry draws: bind the sets from set 0, the pipeline, the three vertex streams and the
// indices, then draw every index `instanceCount` times. A null layout means the layout the
// framework recorded for `pipeline`; a null command buffer the framework's current one.
void drawGpuGeometry(VkPipeline pipeline, VkPipelineLayout layout, const GpuGeometry& geometry,
                     VkDescriptorSet descriptorSet, uint32_t instanceCount, VkCommandBuffer commandBuffer);
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry, VkDescriptorSet descriptorSet,
                     uint32_t instanceCount, VkCommandBuffer commandBuffer);
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry,
                     const std::vector<VkDescriptorSet>& descriptorSets, VkPipelineLayout layout,
                     VkCommandBuffer commandBuffer, uint32_t instanceCount);
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry, VkDescriptorSet descriptorSet,
                     VkPipelineLayout layout, uint32_t instanceCount);
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry,
                     const std::vector<VkDescriptorSet>& descriptorSets, VkCommandBuffer commandBuffer,
                     VkPipelineLayout layout, uint32_t instanceCount);
