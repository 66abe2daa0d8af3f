/*
 * Renders the irradiance cube map once, in the constructor, and keeps it for sampling. The quality
 * is turned into angular steps, which travel in a push block with each draw's matrix while
 * renderCubeFaces draws into the map. The map must be emplaced before the job is run, because the
 * job only points to it.
 */
#include "passes/IrradianceCubemap.h"

#include "passes/CubeFaceRenderer.h"
#include "passes/GeneratedMapFormat.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/Vulkan.h"

#include <iostream>

namespace {

// Halving 64 down to 1 gives 64, 32, 16, 8, 4, 2, 1: the seven levels of the full chain.
constexpr uint32_t kExtent = 64;
constexpr float kPi = 3.1415927f;

}  // namespace

// Only the steps are filled in; the matrix stays zero until the push callback sets it for a draw.
// The reference takes 180 azimuth by 64 polar steps, 11520 samples per texel.
IrradiancePushBlock irradianceSteps(GenerationQuality quality) {
    IrradiancePushBlock block;
    if (quality == GenerationQuality::Reference) {
        block.phiStep = 2.0f * kPi / 180.0f;
        block.thetaStep = (0.5f * kPi) / 64.0f;
    } else {
        // The cosine lobe is smooth and each cell reads the environment filtered to the cell's size,
        // so cells 5.6 x 8 times as large (45 x 10.6 degrees, 256 instead of 11520 per texel) keep
        // the map within the GPU test's tolerance of the reference.
        block.phiStep = 2.0f * kPi / 32.0f;
        block.thetaStep = (0.5f * kPi) / 8.0f;
    }
    return block;
}

IrradianceCubemap::IrradianceCubemap(VulkanContext* context, const VkDescriptorImageInfo& environment,
                                     const GpuGeometry& cube, GenerationQuality quality)
    : context(context) {
    std::cout << "ENGINE: Creating Irradiance Cubemap" << std::endl;
    const auto start = GenerationClock::now();

    GeneratedMapDescription description;
    description.extent = kExtent;
    description.format = generatedMapFormat(context->physicalDevice, VK_FORMAT_R32G32B32A32_SFLOAT);
    description.mipLevels = fullMipChainLength(kExtent);
    description.cube = true;
    // Read back once for sh_irradiance.
    description.usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    description.maxLod = static_cast<float>(description.mipLevels);
    map.emplace(context, description);

    // The callback below captures this block by reference, so it must live until renderCubeFaces
    // returns. Only the matrix changes between calls, and vkCmdPushConstants copies the bytes as
    // it records, so one block serves all draws.
    IrradiancePushBlock block = irradianceSteps(quality);
    CubeFaceJob job;
    job.vertexShader = "assets/shader/irradiance_cube_vert.spv";
    job.fragmentShader = "assets/shader/irradiance_cube_frag.spv";
    job.target = &*map;
    job.environment = environment;
    job.cube = &cube;
    job.pushBlock = [&block](VkCommandBuffer commands, VkPipelineLayout layout, uint32_t, const glm::mat4& mvp) {
        block.mvp = mvp;
        vkCmdPushConstants(commands, layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                           sizeof(block), &block);
    };
    renderCubeFaces(context, job);

    std::cout << "Generating irradiance cube with " << description.mipLevels << " mip levels took "
              << millisecondsSince(start) << " ms" << std::endl;
}

IrradianceCubemap::~IrradianceCubemap() {
    std::cout << "ENGINE: destroying Irradiance cubemap object" << std::endl;
    // Frames already submitted may still sample the map, so the device must be idle before the
    // image is released.
    vkDeviceWaitIdle(context->device);
    map.reset();
}
