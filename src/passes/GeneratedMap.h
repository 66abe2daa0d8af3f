// A generated lighting map: a device-local image with its memory, one view over every level and
// layer, its sampler and the descriptor that hands it to shaders.
#pragma once

#include "assets/Texture.h"
#include "vulkan/DeviceImage.h"

#include <cstdint>

#include <vulkan/vulkan.h>

class VulkanContext;

struct GeneratedMapDescription {
    uint32_t extent = 0;  ///< width and height of level 0
    VkFormat format = VK_FORMAT_UNDEFINED;
    uint32_t mipLevels = 1;
    bool cube = false;  ///< six cube-compatible layers and a cube view, else one layer and a 2-D view
    VkImageUsageFlags usage = 0;
    float maxLod = 0.0f;
};

class GeneratedMap {
public:
    GeneratedMap(VulkanContext* context, const GeneratedMapDescription& description);
    /// Destroys the image (view, image, memory) and the sampler; the GPU must be done with them.
    ~GeneratedMap();
    GeneratedMap(const GeneratedMap&) = delete;
    GeneratedMap& operator=(const GeneratedMap&) = delete;

    /// The image and its view; both must exist.
    Texture texture() const;

    VulkanContext* context;
    GeneratedMapDescription description;
    DeviceImage image;
    VkSampler sampler = VK_NULL_HANDLE;
    VkDescriptorImageInfo descriptor{};  ///< view, sampler, shader-read-only layout
};

/// floor(log2(extent)) + 1.
uint32_t fullMipChainLength(uint32_t extent);
