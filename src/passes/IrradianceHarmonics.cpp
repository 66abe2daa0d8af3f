/*
 * Reads the irradiance cube's top level back to the CPU and reduces it to nine shader terms.
 * applyIrradianceSh is the entry point: it asks irradianceShTerms for the terms, which passes the
 * texels from readCubeLevel0 through projectCubeMap and shaderTerms. The cube must already be
 * generated, and the terms land in the context's light parameters.
 */
#include "passes/IrradianceHarmonics.h"

#include "core/SphericalHarmonics.h"
#include "passes/IrradianceCubemap.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <glm/gtc/packing.hpp>

namespace {
const char* const kUnit = "IrradianceHarmonics";
}  // namespace

std::vector<float> readCubeLevel0(VulkanContext& context, VkImage image, uint32_t size, VkFormat format) {
    // These two formats are the ones generatedMapFormat can choose for the cube; another one would
    // be misread by the unpacking below, so it is refused before anything is allocated.
    const bool halfFloats = format == VK_FORMAT_R16G16B16A16_SFLOAT;
    if (!halfFloats && format != VK_FORMAT_R32G32B32A32_SFLOAT) {
        throw std::runtime_error("readCubeLevel0: a cube of four float channels only");
    }
    // For a 64 x 64 cube this is 24576 texels, so 196608 bytes as half floats or 393216 as full
    // floats. Widening to size_t first keeps the product from being computed in 32 bits.
    const size_t texels = static_cast<size_t>(size) * size * 6;
    const VkDeviceSize bytes = texels * 4 * (halfFloats ? sizeof(uint16_t) : sizeof(float));
    DeviceBuffer staging;
    VORN_REQUIRE_VK(context.createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                         VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                         &staging, bytes),
                    kUnit);

    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 6};
    // The source stages cover both earlier uses of the image, being rendered into and being
    // sampled, so the copy waits for either.
    setImageLayout(commands, image, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                   range, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                   VK_PIPELINE_STAGE_TRANSFER_BIT);
    // Row length and image height stay zero, which means tightly packed: the six faces follow each
    // other without padding, as the size above assumes.
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 6};
    copy.imageExtent = {size, size, 1};
    vkCmdCopyImageToBuffer(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, staging.buffer, 1, &copy);
    setImageLayout(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                   range, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    // The copy is done before the host reads the buffer.
    VkMemoryBarrier toHost{};
    toHost.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    toHost.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    toHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &toHost, 0,
                         nullptr, 0, nullptr);
    // The host reads below need the copy to have finished on the GPU by the time this returns; the
    // barrier alone does not make the CPU wait.
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);

    VORN_REQUIRE_VK(staging.map(bytes, 0), kUnit);
    std::vector<float> values(texels * 4);
    // Callers get 32-bit floats either way: half floats are widened one by one, full floats are
    // copied as they are.
    if (halfFloats) {
        const auto* halves = static_cast<const uint16_t*>(staging.mapped);
        for (size_t index = 0; index < values.size(); ++index) {
            values[index] = glm::unpackHalf1x16(halves[index]);
        }
    } else {
        std::memcpy(values.data(), staging.mapped, values.size() * sizeof(float));
    }
    staging.unmap();
    staging.destroy();
    return values;
}

std::array<glm::vec4, 9> irradianceShTerms(VulkanContext& context, const IrradianceCubemap& irradiance) {
    const uint32_t size = irradiance.size();
    return shaderTerms(
        projectCubeMap(readCubeLevel0(context, irradiance.texture().image, size, irradiance.format()), size));
}

void applyIrradianceSh(VulkanContext& context, const IrradianceCubemap& irradiance) {
    if (!context.shading.shIrradiance) {
        return;
    }
    const std::array<glm::vec4, 9> terms = irradianceShTerms(context, irradiance);
    // The destination must have room for nine vec4 terms, as std::copy does not check it.
    std::copy(terms.begin(), terms.end(), context.lightUniforms.parameters.irradianceSh);
}
