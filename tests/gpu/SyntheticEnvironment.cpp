/*
 * Builds a one-level cube map on the GPU from a colour function, so that a test knows the value of
 * every texel it samples. The constructor evaluates the function on the CPU, copies the texels
 * through a staging buffer into a device-local image and leaves that image in the shader-read
 * layout which the public descriptor names. The descriptor only refers to the view and sampler
 * owned by the object, so the object must outlive whatever samples through it. The destructor
 * still uses the context, which therefore has to live longer than the environment.
 */
#include "SyntheticEnvironment.h"

#include "GpuTestEnvironment.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/Vulkan.h"

#include <vector>

namespace vorn::test {

SyntheticEnvironment::SyntheticEnvironment(VulkanContext& context, uint32_t size,
                                           const std::function<glm::vec4(int, float, float)>& colour)
    : context(context) {
    const VkDevice device = context.device;
    std::vector<glm::vec4> texels;
    // Face by face, then row by row: the order in which the buffer copy below reads its layers.
    // Texel (face, x, y) lands at index (face * size + y) * size + x. The half-texel offset gives
    // centres: at size 4, s runs 0.125, 0.375, 0.625, 0.875.
    for (int face = 0; face < 6; ++face) {
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                texels.push_back(colour(face, (static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                        (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
            }
        }
    }
    DeviceBuffer staging;
    expectSuccess(context.createBuffer(VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                                       VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                       &staging, texels.size() * sizeof(glm::vec4), texels.data()),
                  "staging buffer");

    VkImageCreateInfo imageInfo{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    // Without this flag no cube view may be made of the image; it also demands square faces and at
    // least six layers.
    imageInfo.flags = VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    // Four 32-bit floats, the same 16 bytes as a glm::vec4, so the copy needs no conversion.
    imageInfo.format = VK_FORMAT_R32G32B32A32_SFLOAT;
    imageInfo.extent = {size, size, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = 6;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    imageInfo.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    expectSuccess(vkCreateImage(device, &imageInfo, nullptr, &image), "vkCreateImage");
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device, image, &requirements);
    VkMemoryAllocateInfo allocateInfo{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context.getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    expectSuccess(vkAllocateMemory(device, &allocateInfo, nullptr, &memory), "vkAllocateMemory");
    expectSuccess(vkBindImageMemory(device, image, memory, 0), "vkBindImageMemory");

    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 6};
    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    // Starting from the undefined layout drops the old contents, which costs nothing because the
    // copy overwrites all six faces.
    setImageLayout(commands, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, range);
    // Row length and image height stay zero, which tells Vulkan that the texels are tightly
    // packed, as the vector holds them.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 6};
    region.imageExtent = {size, size, 1};
    vkCmdCopyBufferToImage(commands, staging.buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    setImageLayout(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                   range);
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);
    // The copy reads this buffer when the commands execute, not when they are recorded, so it has
    // to stay until after the flush.
    staging.destroy();

    VkImageViewCreateInfo viewInfo{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    viewInfo.image = image;
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_CUBE;
    viewInfo.format = VK_FORMAT_R32G32B32A32_SFLOAT;
    viewInfo.subresourceRange = range;
    expectSuccess(vkCreateImageView(device, &viewInfo, nullptr, &view), "vkCreateImageView");

    VkSamplerCreateInfo samplerInfo{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    samplerInfo.maxAnisotropy = 1.0f;
    samplerInfo.maxLod = 1000.0f;
    expectSuccess(vkCreateSampler(device, &samplerInfo, nullptr, &sampler), "vkCreateSampler");

    descriptor = {sampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
}

SyntheticEnvironment::~SyntheticEnvironment() {
    // Vulkan forbids destroying objects that submitted work still uses.
    vkDeviceWaitIdle(context.device);
    vkDestroySampler(context.device, sampler, nullptr);
    vkDestroyImageView(context.device, view, nullptr);
    vkDestroyImage(context.device, image, nullptr);
    vkFreeMemory(context.device, memory, nullptr);
}

}  // namespace vorn::test
