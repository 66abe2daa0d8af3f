// Device-local 2-D images with their full mip chain and memory of their own.
#include "FrameworkQueries.h"
#include "FrameworkState.h"
#include "MemoryTypes.h"

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace vorn::internal;

// The larger side decides: 1024x512 gives log2 = 10 and so 11 levels, 800x600 gives 9.64, rounded
// down to 9, and so 10 levels.
uint32_t vorn::internal::fullMipChainLength(uint32_t width, uint32_t height) {
    // A 0 extent is invalid for Vulkan anyway; counting it as 1 keeps log2 finite.
    const uint32_t largest = std::max({width, height, 1u});
    return static_cast<uint32_t>(std::floor(std::log2(static_cast<double>(largest)))) + 1;
}

// The caller owns the returned image, while its memory stays in the framework's records under the
// image handle. Until the bind has succeeded both are held by unique handles, so a throw on the
// way releases them.
VkImage vornCreateImageWithBackingMemory(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t width,
                                         uint32_t height, VkFormat format, VkImageUsageFlags usage,
                                         uint32_t arrayLayers, VkImageCreateFlags flags) {
    const vk::Device dev(device);
    const vk::ImageCreateInfo createInfo(vk::ImageCreateFlags(flags), vk::ImageType::e2D, vk::Format(format),
                                         vk::Extent3D(width, height, 1), fullMipChainLength(width, height),
                                         arrayLayers, vk::SampleCountFlagBits::e1, vk::ImageTiling::eOptimal,
                                         vk::ImageUsageFlags(usage), vk::SharingMode::eExclusive, {},
                                         vk::ImageLayout::eUndefined);
    vk::UniqueImage image = dev.createImageUnique(createInfo);
    const vk::MemoryRequirements requirements = dev.getImageMemoryRequirements(*image);
    // The size comes from the driver's requirements, which cover the mip chain, the layers and any
    // padding; width times height would be too small.
    vk::UniqueDeviceMemory memory = dev.allocateMemoryUnique(
        vk::MemoryAllocateInfo(requirements.size, findDeviceLocalMemoryType(vk::PhysicalDevice(physicalDevice),
                                                                            requirements)));
    dev.bindImageMemory(*image, *memory, 0);
    // From here the image is no longer released automatically. The record takes over the memory,
    // and vornDestroyImageAndItsBackingMemory finds it by this handle.
    const VkImage handle = image.release();
    resourceRecords().mImageMemories[handle] = MemoryRecord{std::move(memory), requirements.size};
    return handle;
}

// Shorthand for a single array layer and no create flags.
VkImage vornCreateImageWithBackingMemory(VkPhysicalDevice physicalDevice, VkDevice device, uint32_t width,
                                         uint32_t height, VkFormat format, VkImageUsageFlags usage) {
    return vornCreateImageWithBackingMemory(physicalDevice, device, width, height, format, usage, 1, 0);
}

// Uses the devices handed to vornInitFramework, hence the guard; before init both handles would be
// null.
VkImage vornCreateImageWithBackingMemory(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage,
                                         uint32_t arrayLayers, VkImageCreateFlags flags) {
    requireInitializedFramework(__LINE__);
    const FrameworkState& state = frameworkState();
    return vornCreateImageWithBackingMemory(state.mPhysicalDevice, state.mDevice, width, height, format, usage,
                                            arrayLayers, flags);
}

// The guard is repeated although the overload called below has its own, so that the reported line
// is the one in this function.
VkImage vornCreateImageWithBackingMemory(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage) {
    requireInitializedFramework(__LINE__);
    return vornCreateImageWithBackingMemory(width, height, format, usage, 1, 0);
}

// A null handle is fatal, but an image without a record is still destroyed and only followed by a
// warning. The GPU must have finished with the image before this call, since nothing here waits
// for it.
void vornDestroyImageAndItsBackingMemory(VkImage image) {
    requireFrameworkNotDestroyed(__LINE__);
    if (image == VK_NULL_HANDLE) {
        vornReportFatalError("Invalid image handle passed to vornDestroyImageAndItsBackingMemory(...)", kUnit,
                             __LINE__);
    }
    auto& memories = resourceRecords().mImageMemories;
    const auto record = memories.find(image);
    // The image goes first: memory freed under a live image leaves the image pointing at nothing.
    frameworkState().mDevice.destroyImage(image);
    // Erasing the record destroys its unique memory handle, which frees the allocation.
    if (record != memories.end()) {
        memories.erase(record);
    } else {
        std::cout << "WARNING: VkDeviceMemory for the given VkImage not found. Are you sure that you have created "
                     "this buffer with vornCreateImageWithBackingMemory(...)? Are you sure that you haven't already "
                     "destroyed this VkImage?"
                  << std::endl;
    }
}
