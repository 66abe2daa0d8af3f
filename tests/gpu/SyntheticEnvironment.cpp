/*
 * Evaluates a colour function on the CPU for six square faces, uploads the texels as one six-layer
 * float texture, and pairs its view with a sampler in a descriptor that is valid only while this
 * object lives.
 */
#include "SyntheticEnvironment.h"

#include "EntityTestScene.h"
#include "GpuTestEnvironment.h"
#include "vulkan/Vulkan.h"

#include <vector>

namespace vorn::test {

SyntheticEnvironment::SyntheticEnvironment(VulkanContext& context, uint32_t size,
                                           const std::function<glm::vec4(int, float, float)>& colour)
    : context(context) {
    const VkDevice device = context.device;
    std::vector<glm::vec4> texels;
    // Face by face, row by row: texel (x, y) of a face lands at index (face * size + y) * size +
    // x.
    for (int face = 0; face < 6; ++face) {
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                // The half-texel offset gives centres: at size 4, s takes 0.125, 0.375, 0.625 and
                // 0.875, never 0 or 1.
                texels.push_back(colour(face, (static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                        (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
            }
        }
    }
    cube = createFilledTexture(context, size, size, 6, VK_FORMAT_R32G32B32A32_SFLOAT, texels.data(),
                               texels.size() * sizeof(glm::vec4));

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

    descriptor = {sampler, cube.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
}

SyntheticEnvironment::~SyntheticEnvironment() {
    // Submitted work may still sample the cube, and Vulkan forbids destroying a sampler or image
    // in use. The context is held by reference, so it must outlive this object.
    vkDeviceWaitIdle(context.device);
    vkDestroySampler(context.device, sampler, nullptr);
    destroyDeviceImage(context.device, cube);
}

}  // namespace vorn::test
