/*
 * Wraps the Vulkan calls used in set-up and drawing: picking a device, queue family and surface
 * format, adding supported extensions and layers, tracking descriptor sets, uploading DDS textures
 * and recording indexed draws. The texture loaders look up level extents, build a `staging`
 * callback and pass both to `uploadLevels`, which records the copies into one command buffer,
 * waits for the GPU and then frees the staging buffers. The draw overloads differ in how they find
 * layout and command buffer and end in `recordGeometryDraw`. The count of live descriptor sets is
 * kept here between calls, so sets should be allocated and freed through these functions.
 */
#include "vulkan/VORNHelper.h"

#include "DdsReader.h"
#include "assets/BlockDecoding.h"
#include "vulkan/DeviceChoice.h"
#include "vulkan/SubmitAndWait.h"
#include "vulkan/Synchronization2.h"
#include "Utils.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>

namespace {

const char* const kUnit = "VORNHelper";

// Vulkan's errors are negative. Positive codes such as VK_INCOMPLETE still come with usable data
// and do not count as failures.
bool failed(VkResult result) { return result < 0; }

// A position in the result is the queue family's index on the device, so it can be passed to
// Vulkan as it is. Presentation is asked about only for graphics families, because both must be on
// the same queue.
std::vector<QueueFamilySupport> queueFamilySupport(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface) {
    uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, nullptr);
    std::vector<VkQueueFamilyProperties> properties(count);
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &count, properties.data());

    std::vector<QueueFamilySupport> families(count);
    for (uint32_t index = 0; index < count; ++index) {
        families[index].graphics = (properties[index].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0;
        if (families[index].graphics) {
            VkBool32 present = VK_FALSE;
            VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfaceSupportKHR(physicalDevice, index, surface, &present), kUnit);
            families[index].present = present == VK_TRUE;
        }
    }
    return families;
}

// `nameOf` picks the name out of an entry, so one search serves extensions and layers. The
// comparison is exact and case-sensitive, and an empty list gives false.
template <typename Properties>
bool containsName(const std::vector<Properties>& available, const char* name,
                  const char* (*nameOf)(const Properties&)) {
    for (const Properties& entry : available) {
        if (std::strcmp(nameOf(entry), name) == 0) {
            return true;
        }
    }
    return false;
}

const char* extensionName(const VkExtensionProperties& properties) { return properties.extensionName; }
const char* layerName(const VkLayerProperties& properties) { return properties.layerName; }

/// Appends `name` to `list` when the enumeration (count first, then the entries) offers it. A
/// failed call is reported and leaves the list as it was.
template <typename Properties, typename Enumerate>
void appendIfListed(const char* name, std::vector<const char*>& list, const char* (*nameOf)(const Properties&),
                    Enumerate enumerate) {
    uint32_t count = 0;
    VkResult result = enumerate(&count, nullptr);
    VORN_CHECK_VK_ERRORS(result, kUnit);
    if (failed(result)) {
        return;
    }
    std::vector<Properties> available(count);
    result = enumerate(&count, available.data());
    VORN_CHECK_VK_ERRORS(result, kUnit);
    if (failed(result)) {
        return;
    }
    // The second call reports how many entries it really filled. If that is fewer than the first
    // call announced, the blank rest is cut off before the search.
    available.resize(count);
    if (containsName(available, name, nameOf)) {
        // Only the pointer is stored, so `name` must live as long as the list is used, as a string
        // literal does.
        list.push_back(name);
    }
}

/// Mip levels of a full chain, as the framework gives its images.
uint32_t fullMipChainLength(uint32_t width, uint32_t height) {
    // The longer side decides, rounded down to a power of two: 1024 x 256 gives 10 + 1 = 11
    // levels, 1000 x 600 gives 9 + 1 = 10, and 1 x 1 gives 1. That side must be at least 1, since
    // zero has no logarithm.
    return static_cast<uint32_t>(std::floor(std::log2(static_cast<double>(std::max(width, height))))) + 1;
}

// Covering a single level and layer lets each copy change the layout of its own part of the image
// while the others keep theirs.
VkImageSubresourceRange colorLevelAndLayer(uint32_t level, uint32_t layer) {
    VkImageSubresourceRange range{};
    range.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
    range.baseMipLevel = level;
    range.levelCount = 1;
    range.baseArrayLayer = layer;
    range.layerCount = 1;
    return range;
}

// Used in pairs around a copy: with `beforeCopy` the range becomes a transfer destination, without
// it the range becomes readable by shaders. The undefined old layout of the first call discards
// the range's contents, so that call must come before the copy and not be repeated after it.
void recordTransition(VkCommandBuffer commandBuffer, VkImage image, const VkImageSubresourceRange& range,
                      bool beforeCopy) {
    const VkImageLayout oldLayout =
        beforeCopy ? VK_IMAGE_LAYOUT_UNDEFINED : VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
    const VkImageLayout newLayout =
        beforeCopy ? VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;

    // Both branches record the same transition. Here the stages are part of the barrier and can
    // name the copy alone, while the older call takes them as arguments and knows only the wider
    // transfer stage.
    if (hasSynchronization2) {
        VkImageMemoryBarrier2 barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2;
        barrier.srcStageMask = beforeCopy ? VK_PIPELINE_STAGE_2_NONE : VK_PIPELINE_STAGE_2_COPY_BIT;
        barrier.srcAccessMask = beforeCopy ? VK_ACCESS_2_NONE : VK_ACCESS_2_TRANSFER_WRITE_BIT;
        // No later stage waits on this barrier. The command buffer ends in `submitAndWait`, whose
        // fence keeps later work behind the copies.
        barrier.dstStageMask = beforeCopy ? VK_PIPELINE_STAGE_2_COPY_BIT : VK_PIPELINE_STAGE_2_NONE;
        barrier.dstAccessMask = beforeCopy ? VK_ACCESS_2_TRANSFER_WRITE_BIT : VK_ACCESS_2_NONE;
        barrier.oldLayout = oldLayout;
        barrier.newLayout = newLayout;
        barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = image;
        barrier.subresourceRange = range;
        VkDependencyInfo dependency{};
        dependency.sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO;
        dependency.imageMemoryBarrierCount = 1;
        dependency.pImageMemoryBarriers = &barrier;
        cmdPipelineBarrier2(commandBuffer, &dependency);
        return;
    }

    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = beforeCopy ? VK_ACCESS_NONE : VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = beforeCopy ? VK_ACCESS_TRANSFER_WRITE_BIT : VK_ACCESS_NONE;
    barrier.oldLayout = oldLayout;
    barrier.newLayout = newLayout;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = range;
    // Top and bottom of pipe stand in for "no stage", because the older call does not accept an
    // empty stage mask without synchronization-2.
    const VkPipelineStageFlags sourceStage =
        beforeCopy ? VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT : VK_PIPELINE_STAGE_TRANSFER_BIT;
    const VkPipelineStageFlags destinationStage =
        beforeCopy ? VK_PIPELINE_STAGE_TRANSFER_BIT : VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
    vkCmdPipelineBarrier(commandBuffer, sourceStage, destinationStage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

// Sets are bound from number 0 upwards, so `sets[1]` is set 1 in the shader, and `layout` must be
// compatible with the pipeline's own. Viewport and scissor are not touched here: where they are
// dynamic, the caller sets them first.
void recordGeometryDraw(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                        const VkDescriptorSet* sets, uint32_t setCount, const GpuGeometry& geometry,
                        uint32_t instanceCount) {
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, layout, 0, setCount, sets, 0, nullptr);
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    // The array order gives the binding numbers: positions 0, normals 1, texture coordinates 2,
    // the same as in `meshVertexBindings`.
    const VkBuffer vertexBuffers[] = {geometry.positionsBuffer, geometry.normalsBuffer, geometry.texCoordsBuffer};
    const VkDeviceSize offsets[] = {0, 0, 0};
    vkCmdBindVertexBuffers(commandBuffer, 0, 3, vertexBuffers, offsets);
    vkCmdBindIndexBuffer(commandBuffer, geometry.indicesBuffer, 0, VK_INDEX_TYPE_UINT32);
    // `indexCount` counts indices and not triangles: a list of 12 triangles has 36.
    vkCmdDrawIndexed(commandBuffer, geometry.indexCount, instanceCount, 0, 0, 0);
}

// A null `layout` asks for a lookup by the pipeline's handle, so callers that did not keep the
// layout can still draw.
VkPipelineLayout layoutOrRecorded(VkPipelineLayout layout, VkPipeline pipeline) {
    return layout != VK_NULL_HANDLE ? layout : vornGetPipelineLayout(pipeline);
}

}  // namespace

// Returns an index into `devices`, and the first device that passes wins, so the order of the list
// decides between several. Each candidate is judged as a list of one, which turns the answer into
// a yes or no and spares the later devices their queries.
uint32_t selectPhysicalDevice(const std::vector<VkPhysicalDevice>& devices, VkSurfaceKHR surface) {
    for (uint32_t index = 0; index < devices.size(); ++index) {
        PhysicalDeviceCandidate candidate;
        VkPhysicalDeviceFeatures features;
        vkGetPhysicalDeviceFeatures(devices[index], &features);
        candidate.fillModeNonSolid = features.fillModeNonSolid == VK_TRUE;
        // A device without non-solid fill skips the surface queries.
        if (candidate.fillModeNonSolid) {
            candidate.queueFamilies = queueFamilySupport(devices[index], surface);
        }
        if (choosePhysicalDeviceIndex({candidate})) {
            return index;
        }
    }
    // Reached for an empty list too. No return follows, so the function relies on this call not
    // coming back.
    vornReportFatalError(
        "Unable to find a suitable physical device that supports graphics and presentation on the same queue.", kUnit,
        __LINE__);
}

// Reads the same family facts by which `selectPhysicalDevice` judges a device, so the chosen
// device should be passed with the same surface.
uint32_t findGraphicsAndPresentQueueFamily(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface) {
    const std::optional<uint32_t> family = firstGraphicsAndPresentFamily(queueFamilySupport(physicalDevice, surface));
    if (!family) {
        vornReportFatalError(
            "Unable to find a suitable queue family that supports graphics and presentation on the same queue.", kUnit,
            __LINE__);
    }
    return *family;
}

VkSurfaceFormatKHR chooseSurfaceFormat(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface) {
    uint32_t count = 0;
    VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, nullptr), kUnit);
    std::vector<VkSurfaceFormatKHR> formats(count);
    VORN_REQUIRE_VK(vkGetPhysicalDeviceSurfaceFormatsKHR(physicalDevice, surface, &count, formats.data()), kUnit);
    // The count may have shrunk between the two calls; the unfilled tail must not be offered as
    // formats.
    formats.resize(count);
    // Stopping here means `chooseSurfaceFormatFrom` gets at least one format to pick from.
    if (formats.empty()) {
        vornReportFatalError("Unable to find supported surface formats.", kUnit, __LINE__);
    }
    return chooseSurfaceFormatFrom(formats);
}

// Asks the surface anew at each call, since the transform can change while the program runs, for
// example when a display is rotated.
VkSurfaceTransformFlagBitsKHR getSurfaceCurrentTransform(VkPhysicalDevice physicalDevice, VkSurfaceKHR surface) {
    VkSurfaceCapabilitiesKHR capabilities{};
    const VkResult result = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(physicalDevice, surface, &capabilities);
    VORN_CHECK_VK_ERRORS(result, kUnit);
    // Without capabilities the untransformed surface is the only safe guess.
    if (failed(result)) {
        return VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
    }
    return capabilities.currentTransform;
}

void addDeviceExtensionIfSupported(const char* name, VkPhysicalDevice physicalDevice,
                                   std::vector<const char*>& list) {
    // The null layer name limits the search to extensions of the driver and of implicitly enabled
    // layers. An extension that is not found is no error: the list simply stays without it.
    appendIfListed<VkExtensionProperties>(name, list, extensionName, [&](uint32_t* count, VkExtensionProperties* data) {
        return vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, count, data);
    });
}

// Needs no instance, so the list can be put together before the instance is created.
void addInstanceExtensionIfSupported(const char* name, std::vector<const char*>& list) {
    appendIfListed<VkExtensionProperties>(name, list, extensionName, [](uint32_t* count, VkExtensionProperties* data) {
        return vkEnumerateInstanceExtensionProperties(nullptr, count, data);
    });
}

void addInstanceLayerIfSupported(const char* name, std::vector<const char*>& list) {
    appendIfListed<VkLayerProperties>(name, list, layerName, [](uint32_t* count, VkLayerProperties* data) {
        return vkEnumerateInstanceLayerProperties(count, data);
    });
}

namespace {
size_t allocatedSets = 0;  // the main thread's alone
}  // namespace

// Sets handed out by `allocateDescriptorSet` less those returned through `freeDescriptorSets`.
// Resetting or destroying a pool also frees its sets, but does not lower this count.
size_t liveDescriptorSets() { return allocatedSets; }

// Vulkan accepts this only for a pool created with the flag that allows freeing single sets.
VkResult freeDescriptorSets(VkDevice device, VkDescriptorPool pool, uint32_t count, const VkDescriptorSet* sets) {
    const VkResult result = vkFreeDescriptorSets(device, pool, count, sets);
    if (result == VK_SUCCESS) {
        // The minimum stops the unsigned count at zero: with 2 counted and 3 freed it becomes 0
        // instead of wrapping to a huge number.
        allocatedSets -= std::min<size_t>(allocatedSets, count);
    }
    return result;
}

// An exhausted pool is fatal, so the caller need not test the handle. The new set holds no
// descriptors yet; those its shaders use must be written before a draw.
VkDescriptorSet allocateDescriptorSet(VkDevice device, VkDescriptorPool pool, VkDescriptorSetLayout layout) {
    VkDescriptorSetAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocateInfo.descriptorPool = pool;
    allocateInfo.descriptorSetCount = 1;
    allocateInfo.pSetLayouts = &layout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkAllocateDescriptorSets(device, &allocateInfo, &set), kUnit);
    ++allocatedSets;
    return set;
}

// Allocates the buffer and fills in `beginInfo`, but does not start recording: the caller passes
// both to vkBeginCommandBuffer, as `uploadLevels` does.
void beginSingleTimeCommands(VkDevice device, VkCommandPool pool, VkCommandBuffer* commandBuffer,
                             VkCommandBufferBeginInfo* beginInfo) {
    VkCommandBufferAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocateInfo.commandPool = pool;
    allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocateInfo.commandBufferCount = 1;
    VORN_REQUIRE_VK(vkAllocateCommandBuffers(device, &allocateInfo, commandBuffer), kUnit);

    *beginInfo = VkCommandBufferBeginInfo{};
    beginInfo->sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo->flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
}

// The caller must have ended the buffer. It may not be freed while the GPU still runs it, so the
// wait comes first. The handle in `*commandBuffer` is not cleared and must not be used again.
void endSingleTimeCommands(VkDevice device, VkQueue queue, VkCommandPool pool, VkCommandBuffer* commandBuffer) {
    submitAndWait(device, queue, *commandBuffer);
    vkFreeCommandBuffers(device, pool, 1, commandBuffer);
}

VkImageView createImageView(VkDevice device, VkImage image, VkImageViewType viewType, VkFormat format) {
    VkImageViewCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    createInfo.image = image;
    createInfo.viewType = viewType;
    createInfo.format = format;
    createInfo.components = {VK_COMPONENT_SWIZZLE_R, VK_COMPONENT_SWIZZLE_G, VK_COMPONENT_SWIZZLE_B,
                             VK_COMPONENT_SWIZZLE_A};
    createInfo.subresourceRange.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
    createInfo.subresourceRange.baseMipLevel = 0;
    // Takes in whatever levels the image has, so the caller need not know their number.
    createInfo.subresourceRange.levelCount = VK_REMAINING_MIP_LEVELS;
    createInfo.subresourceRange.baseArrayLayer = 0;
    // A cube view needs its six faces; with another view type only layer 0 is visible.
    createInfo.subresourceRange.layerCount = viewType == VK_IMAGE_VIEW_TYPE_CUBE ? 6 : 1;
    VkImageView view = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkCreateImageView(device, &createInfo, nullptr, &view), kUnit);
    return view;
}

namespace {

// The two BC1 kinds stay apart because a block of the second may contain fully transparent texels,
// which the decoder has to honour.
BlockFormat blockFormatOf(vorn::DdsBlockFormat format) {
    switch (format) {
        case vorn::DdsBlockFormat::BC1_RGB: return BlockFormat::BC1Opaque;
        case vorn::DdsBlockFormat::BC1_RGBA: return BlockFormat::BC1Transparent;
        case vorn::DdsBlockFormat::BC2: return BlockFormat::BC2;
        case vorn::DdsBlockFormat::BC3: return BlockFormat::BC3;
    }
    return BlockFormat::BC1Opaque;
}

/// Every level of one DDS file decoded into RGBA. The file has passed the framework's checks, so
/// its levels lie inside its bytes; a level shorter than its blocks is fatal.
std::vector<std::vector<uint8_t>> decodedLevels(const std::string& path, uint32_t levelCount) {
    vorn::DdsFile file;
    // Extra levels in the file are ignored; too few are as fatal as an unreadable file.
    if (vorn::readDdsFile(path, file) != vorn::DdsStatus::Ok || file.levels.size() < levelCount) {
        vornReportFatalError("Unable to load DDS image file from path[" + path + "]", kUnit, __LINE__);
    }
    std::vector<std::vector<uint8_t>> levels;
    for (uint32_t level = 0; level < levelCount; ++level) {
        const vorn::DdsLevel& stored = file.levels[level];
        const BlockFormat format = blockFormatOf(file.format);
        // Checked before decoding, as the decoder receives a bare pointer without a length. Blocks
        // cover 4 x 4 texels, so even a 2 x 2 level takes a whole one: 8 bytes in BC1, 16 in BC3.
        if (stored.size < blockImageBytes(format, stored.width, stored.height)) {
            vornReportFatalError("Unable to load DDS image file from path[" + path + "]", kUnit, __LINE__);
        }
        levels.push_back(decodeBlockImage(format, file.data.data() + stored.offset, stored.width, stored.height));
    }
    return levels;
}

// The bytes are copied before this returns, so the caller may free them at once, as
// `loadMaterialTexture` does. They must not be empty, since Vulkan has no buffers of size zero.
VkBuffer stagingBufferWith(const std::vector<uint8_t>& bytes) {
    const VkBuffer buffer = vornCreateHostCoherentBufferWithBackingMemory(
        bytes.size(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    vornCopyDataIntoHostCoherentBuffer(buffer, bytes.data(), bytes.size());
    return buffer;
}

/// The extent of every level of every file, looked up before anything is created, so that a file
/// with too few levels fails with the DDS reader's level error without leaving an image, staging
/// buffers and a half-recorded command buffer behind.
std::vector<std::vector<VornDdsImageInfo>> levelExtents(const std::vector<std::string>& files, uint32_t levelCount) {
    // Indexed by file, then by level; `uploadLevels` reads the first index as the layer.
    std::vector<std::vector<VornDdsImageInfo>> levels(files.size());
    for (size_t file = 0; file < files.size(); ++file) {
        for (uint32_t level = 0; level < levelCount; ++level) {
            levels[file].push_back(vornGetDdsImageInfo(files[file].c_str(), level));
        }
    }
    return levels;
}

/// Creates a sampled image of `layerCount` layers and `levelCount` levels and fills each level of
/// each layer from the staging buffer `staging(layer, level)` returns (the caller's, destroyed
/// here once the copies are done). Leaves the image in the shader-read-only layout.
Texture uploadLevels(VkDevice device, VkQueue queue, VkCommandPool pool, VkFormat format, uint32_t layerCount,
                     const std::vector<std::vector<VornDdsImageInfo>>& extents,
                     const std::function<VkBuffer(uint32_t, uint32_t)>& staging) {
    // Six layers are taken as cube faces, in Vulkan's order +X, −X, +Y, −Y, +Z, −Z.
    const bool cube = layerCount == 6u;
    // Layer 0 sets the image's size and level count. The create call below is not given a level
    // count, so this one has to agree with the full chain of `fullMipChainLength`.
    const uint32_t levelCount = static_cast<uint32_t>(extents[0].size());
    Texture texture;
    texture.image = vornCreateImageWithBackingMemory(
        extents[0][0].width, extents[0][0].height, format,
        VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, layerCount,
        cube ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : 0);

    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    VkCommandBufferBeginInfo beginInfo{};
    beginSingleTimeCommands(device, pool, &commandBuffer, &beginInfo);
    VORN_REQUIRE_VK(vkBeginCommandBuffer(commandBuffer, &beginInfo), kUnit);

    std::vector<VkBuffer> stagingBuffers;
    // Layers must stay the outer loop. The callback of `loadDdsTextureLayers` keeps one decoded
    // layer, so with the loops swapped, six faces of 11 levels would mean 66 decodings instead of
    // 6.
    for (uint32_t layer = 0; layer < layerCount; ++layer) {
        for (uint32_t level = 0; level < levelCount; ++level) {
            const VornDdsImageInfo& extent = extents[layer][level];
            // The copy runs only after submission, so the buffer is collected here and lives until
            // the wait is over.
            stagingBuffers.push_back(staging(layer, level));
            const VkImageSubresourceRange range = colorLevelAndLayer(level, layer);
            recordTransition(commandBuffer, texture.image, range, true);

            VkBufferImageCopy region{};
            region.bufferOffset = 0;
            region.bufferRowLength = 0;  // tightly packed
            region.bufferImageHeight = 0;
            region.imageSubresource.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            region.imageSubresource.mipLevel = level;
            region.imageSubresource.baseArrayLayer = layer;
            region.imageSubresource.layerCount = 1;
            region.imageOffset = {0, 0, 0};
            // The level's real size, even below a block's 4 texels: a compressed copy may end
            // inside a block where it reaches the level's edge.
            region.imageExtent = {extent.width, extent.height, 1};
            vkCmdCopyBufferToImage(commandBuffer, stagingBuffers.back(), texture.image,
                                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);

            recordTransition(commandBuffer, texture.image, range, false);
        }
    }

    VORN_REQUIRE_VK(vkEndCommandBuffer(commandBuffer), kUnit);
    endSingleTimeCommands(device, queue, pool, &commandBuffer);
    // The fence has been waited for, so no copy reads these buffers any more.
    for (VkBuffer buffer : stagingBuffers) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(buffer);
    }

    texture.view =
        createImageView(device, texture.image, cube ? VK_IMAGE_VIEW_TYPE_CUBE : VK_IMAGE_VIEW_TYPE_2D, format);
    return texture;
}

}  // namespace

Texture loadDdsTexture(VkDevice device, VkQueue queue, VkCommandPool pool, const char* path, TextureUpload upload) {
    // A single file is a list of one layer and so goes through the same checks.
    return loadDdsTextureLayers(device, queue, pool, {path}, upload);
}

Texture loadDdsTextureLayers(VkDevice device, VkQueue queue, VkCommandPool pool,
                             const std::vector<std::string>& layerFiles, TextureUpload upload) {
    const uint32_t layerCount = static_cast<uint32_t>(layerFiles.size());
    // This also stops an empty list, which has no first file to take the size from.
    if (layerCount != 1u && layerCount != 6u) {
        vornReportFatalError("image_layers == 1u || image_layers == 6u", kUnit, __LINE__);
    }
    const VornDdsImageInfo base = vornGetDdsImageInfo(layerFiles[0].c_str(), 0);
    // The files must hold the whole chain down to 1 x 1: a base of 512 x 512 needs 10 levels in
    // each file.
    const uint32_t levelCount = fullMipChainLength(base.width, base.height);
    const std::vector<std::vector<VornDdsImageInfo>> extents = levelExtents(layerFiles, levelCount);

    const bool decoded = upload == TextureUpload::Decoded;
    // One layer's decoded levels at a time: they are copied into staging buffers as they are asked for.
    std::vector<std::vector<uint8_t>> layerLevels;
    // `layerCount` is one past the last layer, so it matches no request and the first one decodes
    // its file.
    uint32_t decodedLayer = layerCount;
    // Captures by reference, which works because `uploadLevels` calls it only while this function
    // is still running. Without decoding, the stored blocks go straight from the file into the
    // buffer.
    const auto staging = [&](uint32_t layer, uint32_t level) {
        if (!decoded) {
            return vornLoadDdsImageIntoHostCoherentBuffer(layerFiles[layer].c_str(), level);
        }
        if (decodedLayer != layer) {
            layerLevels = decodedLevels(layerFiles[layer], levelCount);
            decodedLayer = layer;
        }
        return stagingBufferWith(layerLevels[level]);
    };
    // The format has to describe the staged bytes: four per texel once decoded, otherwise the
    // file's own block format.
    return uploadLevels(device, queue, pool, decoded ? VK_FORMAT_R8G8B8A8_SRGB : base.format, layerCount, extents,
                        staging);
}

// Copies the first byte of each RGBA texel of `map` into byte `channel`, 0 to 3, of the same texel
// in `packed`. Three maps with 10, 20 and 30 there, packed into channels 0 to 2, give 10, 20, 30,
// 255.
void packMaterialChannel(std::vector<uint8_t>& packed, const std::vector<uint8_t>& map, int channel) {
    // The first call finds `packed` empty and fills it with 255, which remains in channels that no
    // map writes. A later map of another size would start over and lose the channels already
    // packed.
    if (packed.size() != map.size()) {
        packed.assign(map.size(), 255);
    }
    // An incomplete last texel is left out: of 10 bytes, only the texels at 0 and 4 are read.
    // Adding on the left also keeps an empty map from wrapping below zero.
    for (size_t texel = 0; texel + 3 < map.size(); texel += 4) {
        packed[texel + static_cast<size_t>(channel)] = map[texel];
    }
}

Texture loadMaterialTexture(VkDevice device, VkQueue queue, VkCommandPool pool,
                            const std::array<std::string, 3>& paths) {
    const VornDdsImageInfo base = vornGetDdsImageInfo(paths[0].c_str(), 0);
    // The maps are merged byte by byte, so equal base sizes are required, and this is checked
    // before anything is decoded or created.
    for (size_t map = 1; map < paths.size(); ++map) {
        const VornDdsImageInfo other = vornGetDdsImageInfo(paths[map].c_str(), 0);
        if (other.width != base.width || other.height != base.height) {
            vornReportFatalError("material map \"" + paths[map] + "\" is " + std::to_string(other.width) + "x" +
                                     std::to_string(other.height) + ", but \"" + paths[0] + "\" is " +
                                     std::to_string(base.width) + "x" + std::to_string(base.height) +
                                     "; the metallic, roughness and ambient-occlusion maps must be the same size",
                                 kUnit, __LINE__);
        }
    }
    const uint32_t levelCount = fullMipChainLength(base.width, base.height);
    const std::vector<std::vector<VornDdsImageInfo>> extents =
        levelExtents({paths.begin(), paths.end()}, levelCount);
    // One decoded map at a time beside the packed levels, and each packed level gone once staged:
    // the loading's peak stays near that of a single decoded map.
    std::vector<std::vector<uint8_t>> packed(levelCount);
    for (size_t map = 0; map < paths.size(); ++map) {
        const std::vector<std::vector<uint8_t>> levels = decodedLevels(paths[map], levelCount);
        for (uint32_t level = 0; level < levelCount; ++level) {
            // The position in `paths` chooses the channel: the first map goes to red, the second
            // to green, the third to blue.
            packMaterialChannel(packed[level], levels[level], static_cast<int>(map));
        }
    }
    const auto staging = [&](uint32_t, uint32_t level) {
        const VkBuffer buffer = stagingBufferWith(packed[level]);
        // Swapping with a temporary releases the memory, where `clear` would keep it reserved.
        // Each level can therefore be asked for only once, which holds because the upload has a
        // single layer.
        std::vector<uint8_t>().swap(packed[level]);
        return buffer;
    };
    // The base sizes are equal, so the first map's extents stand for the packed image.
    return uploadLevels(device, queue, pool, VK_FORMAT_R8G8B8A8_SRGB, 1, {extents[0]}, staging);
}

// Points binding 0 at the whole buffer. The set must not be in use by commands still pending on
// the GPU, and the buffer has to outlive the draws that read it.
void writeUniformBufferDescriptor(VkDevice device, VkDescriptorSet set, VkBuffer buffer) {
    const VkDescriptorBufferInfo bufferInfo{buffer, 0, VK_WHOLE_SIZE};
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = set;
    write.dstBinding = 0;
    write.dstArrayElement = 0;
    write.descriptorCount = 1;
    write.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    write.pBufferInfo = &bufferInfo;
    vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);
}

void writeUniformBufferDescriptors(VkDevice device, VkDescriptorSet set, VkBuffer buffer0, VkBuffer buffer1,
                                   VkBuffer buffer2) {
    writeUniformBufferDescriptor(device, set, buffer0);
    // An array, because each write keeps a pointer to its own entry until the update call has read
    // it.
    const VkDescriptorBufferInfo bufferInfos[] = {{buffer1, 0, VK_WHOLE_SIZE}, {buffer2, 0, VK_WHOLE_SIZE}};
    VkWriteDescriptorSet writes[2]{};
    for (uint32_t index = 0; index < 2; ++index) {
        writes[index].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[index].dstSet = set;
        // Binding 0 is already written above, so entry 0 goes to binding 1 and entry 1 to binding
        // 2.
        writes[index].dstBinding = index + 1;
        writes[index].dstArrayElement = 0;
        writes[index].descriptorCount = 1;
        writes[index].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        writes[index].pBufferInfo = &bufferInfos[index];
    }
    vkUpdateDescriptorSets(device, 2, writes, 0, nullptr);
}

// For callers that have the layout at hand: it is used as given, without a lookup, so it must not
// be null.
void drawGpuGeometry(VkPipeline pipeline, VkPipelineLayout layout, const GpuGeometry& geometry,
                     VkDescriptorSet descriptorSet, uint32_t instanceCount, VkCommandBuffer commandBuffer) {
    recordGeometryDraw(commandBuffer, layout, pipeline, &descriptorSet, 1, geometry, instanceCount);
}

// Looks the layout up at each call.
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry, VkDescriptorSet descriptorSet,
                     uint32_t instanceCount, VkCommandBuffer commandBuffer) {
    recordGeometryDraw(commandBuffer, vornGetPipelineLayout(pipeline), pipeline, &descriptorSet, 1, geometry,
                       instanceCount);
}

// The one overload in which both layout and command buffer may be null: the layout is then looked
// up and the framework's current command buffer used. At least one descriptor set is needed, as
// Vulkan does not bind zero sets.
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry,
                     const std::vector<VkDescriptorSet>& descriptorSets, VkPipelineLayout layout,
                     VkCommandBuffer commandBuffer, uint32_t instanceCount) {
    const VkPipelineLayout resolvedLayout = layoutOrRecorded(layout, pipeline);
    const VkCommandBuffer target = commandBuffer != VK_NULL_HANDLE ? commandBuffer : vornGetCurrentCommandBuffer();
    recordGeometryDraw(target, resolvedLayout, pipeline, descriptorSets.data(),
                       static_cast<uint32_t>(descriptorSets.size()), geometry, instanceCount);
}

// Records into the framework's current command buffer, so it has to be called while one is being
// recorded.
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry, VkDescriptorSet descriptorSet,
                     VkPipelineLayout layout, uint32_t instanceCount) {
    const VkPipelineLayout resolvedLayout = layoutOrRecorded(layout, pipeline);
    recordGeometryDraw(vornGetCurrentCommandBuffer(), resolvedLayout, pipeline, &descriptorSet, 1, geometry,
                       instanceCount);
}

// Takes the same arguments as the overload with the layout before the command buffer, but here a
// null command buffer is not replaced; only the layout may be null.
void drawGpuGeometry(VkPipeline pipeline, const GpuGeometry& geometry,
                     const std::vector<VkDescriptorSet>& descriptorSets, VkCommandBuffer commandBuffer,
                     VkPipelineLayout layout, uint32_t instanceCount) {
    recordGeometryDraw(commandBuffer, layoutOrRecorded(layout, pipeline), pipeline, descriptorSets.data(),
                       static_cast<uint32_t>(descriptorSets.size()), geometry, instanceCount);
}
