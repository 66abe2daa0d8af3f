#include "passes/PreFilterCubemap.h"

#include "passes/CubeFaceRenderer.h"
#include "passes/GeneratedMapFormat.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/Vulkan.h"

#include <iostream>

namespace {

constexpr uint32_t kExtent = 512;

}  // namespace

uint32_t preFilterSampleCount(GenerationQuality) {
    // Fewer samples move the result at the sun's sharp rim by far more than the tested tolerance
    // (measured: 0.05 with 16, 0.09 with 8 at level 1), so both paths take 32. The fast part is the
    // shader's: at roughness 0 (level 0, three quarters of all texels) the lobe is a delta and one
    // look-up gives exactly what 32 identical samples would.
    return 32u;
}

PreFilterCubemap::PreFilterCubemap(VulkanContext* context, const VkDescriptorImageInfo& environment,
                                   const GpuGeometry& cube, GenerationQuality quality)
    : context(context) {
    std::cout << "ENGINE: Creating Pre-Filter Cubemap" << std::endl;
    const auto start = GenerationClock::now();

    GeneratedMapDescription description;
    description.extent = kExtent;
    description.format = generatedMapFormat(context->physicalDevice, VK_FORMAT_R16G16B16A16_SFLOAT);
    description.mipLevels = fullMipChainLength(kExtent);
    description.cube = true;
    description.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    description.maxLod = static_cast<float>(description.mipLevels);
    map.emplace(context, description);

    PreFilterPushBlock block;
    block.sampleCount = preFilterSampleCount(quality);
    const uint32_t lastLevel = description.mipLevels - 1;
    CubeFaceJob job;
    job.vertexShader = "assets/shader/pre_filter_cube_vert.spv";
    job.fragmentShader = "assets/shader/pre_filter_cube_frag.spv";
    job.target = &*map;
    job.environment = environment;
    job.cube = &cube;
    job.pushBlock = [&block, lastLevel](VkCommandBuffer commands, VkPipelineLayout layout, uint32_t level,
                                        const glm::mat4& mvp) {
        block.mvp = mvp;
        block.roughness = static_cast<float>(level) / static_cast<float>(lastLevel);
        vkCmdPushConstants(commands, layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                           sizeof(block), &block);
    };
    renderCubeFaces(context, job);

    std::cout << "Generating pre-filtered environment cube with " << description.mipLevels << " mip levels took "
              << millisecondsSince(start) << " ms" << std::endl;
}

PreFilterCubemap::~PreFilterCubemap() {
    std::cout << "ENGINE: destroying pre-filter cubemap object" << std::endl;
    vkDeviceWaitIdle(context->device);
    map.reset();
}
