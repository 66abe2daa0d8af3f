/*
 * Builds what a test needs to draw entities without game assets: quads, small images with known
 * texels, uniform values and the descriptor writes that tie them to an entity's sets. Images are
 * created empty, filled through a staging buffer and left in the shader-read-only layout that the
 * descriptors name. Colour values are given as linear numbers and encoded to sRGB bytes, so that
 * sampling returns the number written here. The uniform and image bindings have to be written
 * before a command buffer that uses the set is recorded.
 */
#include "EntityTestScene.h"

#include "GpuTestEnvironment.h"
#include "vulkan/EntityGpuResources.h"
#include "passes/ShadowMapping.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"
#include "Utils.h"

#include <cmath>

#include <glm/gtc/packing.hpp>

namespace vorn::test {

// The normal is edgeU x edgeV, so swapping the edges turns the quad over: (80, 0, 0) x (0, 0, -80)
// points along +y. The edges must not be zero or parallel, or there is no normal to normalise. A
// zero `uvSpan` is allowed and gives all four corners the same texture coordinates.
GeometryData quadGeometry(glm::vec3 corner, glm::vec3 edgeU, glm::vec3 edgeV, glm::vec2 uvAtCorner,
                          glm::vec2 uvSpan) {
    GeometryData quad;
    const glm::vec3 normal = glm::normalize(glm::cross(edgeU, edgeV));
    // The corners go round the edge of the quad; the indices below rely on that order to split it
    // along the diagonal from corner 0 to corner 2.
    const glm::vec2 steps[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& step : steps) {
        quad.positions.push_back(corner + edgeU * step.x + edgeV * step.y);
        quad.normals.push_back(normal);
        quad.texCoords.push_back(uvAtCorner + uvSpan * step);
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// Makes a single-level image whose layout is still undefined and whose contents are not set. Six
// layers mean a cube map; any other count gets a plain 2D view, which suits one layer. The caller
// owns the result and has to destroy it.
DeviceImage createGpuImage(VulkanContext& context, uint32_t width, uint32_t height, uint32_t layers,
                           VkFormat format, VkImageUsageFlags usage, VkImageAspectFlags aspect) {
    DeviceImage result;
    const bool cube = layers == 6;
    VkImageCreateInfo imageInfo{};
    imageInfo.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    // Vulkan allows a cube view only on an image created with this flag.
    imageInfo.flags = cube ? VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT : 0;
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = format;
    imageInfo.extent = {width, height, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = layers;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = usage;
    expectSuccess(vkCreateImage(context.device, &imageInfo, nullptr, &result.image), "vkCreateImage");

    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(context.device, result.image, &requirements);
    VkMemoryAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    // The size comes from the driver because alignment and tiling can make it larger than the
    // texels alone.
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex =
        context.getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    expectSuccess(vkAllocateMemory(context.device, &allocateInfo, nullptr, &result.memory), "vkAllocateMemory");
    // Memory has to be bound before a view of the image may be created.
    expectSuccess(vkBindImageMemory(context.device, result.image, result.memory, 0), "vkBindImageMemory");

    VkImageViewCreateInfo viewInfo{};
    viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    viewInfo.image = result.image;
    viewInfo.viewType = cube ? VK_IMAGE_VIEW_TYPE_CUBE : VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = format;
    viewInfo.subresourceRange = {aspect, 0, 1, 0, layers};
    expectSuccess(vkCreateImageView(context.device, &viewInfo, nullptr, &result.view), "vkCreateImageView");
    return result;
}

// `texels` holds the layers one after another without padding, and `size` must cover them all: 80
// bytes for 10 x 2 RGBA8, 48 for a 1 x 1 cube of four half floats per face.
DeviceImage createFilledTexture(VulkanContext& context, uint32_t width, uint32_t height, uint32_t layers,
                                VkFormat format, const void* texels, size_t size, VkImageUsageFlags extraUsage) {
    DeviceImage texture = createGpuImage(context, width, height, layers, format,
                                         VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | extraUsage,
                                         VK_IMAGE_ASPECT_COLOR_BIT);
    DeviceBuffer staging;
    context.createBuffer(VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                         VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &staging, size,
                         texels);

    VkCommandBuffer commandBuffer = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, layers};
    // Starting from the undefined layout discards the old contents, which is fine as the copy
    // overwrites every texel.
    setImageLayout(commandBuffer, texture.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   range, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, layers};
    copy.imageExtent = {width, height, 1};
    vkCmdCopyBufferToImage(commandBuffer, staging.buffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                           &copy);
    setImageLayout(commandBuffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, range, VK_PIPELINE_STAGE_TRANSFER_BIT,
                   VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    // The staging buffer has to outlive the copy that reads it, so it is destroyed only after the
    // flush.
    context.flushCommandBuffer(commandBuffer, context.queue, context.commandPool, true);
    staging.destroy();
    return texture;
}

// Identity matrices make mesh coordinates world coordinates, and the fixed time keeps the clock
// out of the picture.
EntityUniforms identityEntityUniforms(const glm::mat4& viewProjection, glm::vec3 cameraPosition) {
    EntityUniforms uniforms{};
    uniforms.frameColor = glm::vec4(1.0f);
    uniforms.model = glm::mat4(1.0f);
    uniforms.normalMatrix = glm::mat4(1.0f);
    uniforms.viewProjection = viewProjection;
    uniforms.cameraPosition = glm::vec4(cameraPosition, 1.0f);
    uniforms.entityColor = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    uniforms.brightness = 1.0f;
    uniforms.time = 0.0f;
    return uniforms;
}

void writeUniformBindings(VulkanContext& context, EntityGpuResources& resources, const EntityUniforms& uniforms) {
    vornCopyDataIntoHostCoherentBuffer(resources.uniformBuffer, &uniforms, sizeof(uniforms));
    writeUniformBufferDescriptors(context.device, resources.mainSet, resources.uniformBuffer,
                                  context.lightUniforms.lightBuffer, context.lightUniforms.parametersBuffer);
}

void recordShadowPass(VkCommandBuffer commandBuffer, ShadowMapping& shadow, VkDescriptorSet set,
                      const std::vector<const GpuGeometry*>& casters) {
    // Every mesh counts as moving: whichever way the pass is made, each is drawn once.
    shadow.recordPass(commandBuffer, 0, [&](ShadowCasters which) {
        // Returning here keeps the casters from being drawn a second time when the pass also asks
        // for still ones.
        if (which == ShadowCasters::Still) {
            return;
        }
        for (const GpuGeometry* caster : casters) {
            drawGpuGeometry(shadow.shadowPipeline, shadow.shadowPipelineLayout, *caster, set, 1, commandBuffer);
        }
    });
}

// Each map is constant or piecewise constant, so a shaded pixel depends on the geometry and the
// chosen normal region, not on fine detail.
EntityMaps::EntityMaps(VulkanContext& context) : device(context.device) {
    // The entity sampler clamps to a black border: every map has the normal map's size, so the
    // texture coordinates used below stay clear of the border.
    auto grey = [&](float linear) {
        // The texture format is sRGB, so the sampler decodes the byte again: linear 0.5 is stored
        // as 188 and read back as about 0.5.
        const uint8_t byte = srgbByte(linear);
        std::vector<uint8_t> texels;
        for (int texel = 0; texel < 20; ++texel) texels.insert(texels.end(), {byte, byte, byte, uint8_t{255}});
        return createFilledTexture(context, 10, 2, 1, VK_FORMAT_R8G8B8A8_SRGB, texels.data(), texels.size());
    };
    albedo = grey(0.5f);
    emission = grey(0.0f);
    // Metallic 0 in red, roughness 0.5 in green, occlusion 1 in blue.
    std::vector<uint8_t> materialTexels;
    for (int texel = 0; texel < 20; ++texel) {
        materialTexels.insert(materialTexels.end(), {srgbByte(0.0f), srgbByte(0.5f), srgbByte(1.0f), uint8_t{255}});
    }
    material = createFilledTexture(context, 10, 2, 1, VK_FORMAT_R8G8B8A8_SRGB, materialTexels.data(),
                                   materialTexels.size());

    // 10 x 2 texels, five regions of 2 x 2.
    const float tilt = 0.70710678f;
    // The order is flat, +x, -x, +y, -y, and tests pick a region by this index. The tilted normals
    // lean 45 degrees and have unit length, since 0.7071 squared twice is 1.
    const glm::vec3 regions[] = {{0, 0, 1}, {tilt, 0, tilt}, {-tilt, 0, tilt}, {0, tilt, tilt}, {0, -tilt, tilt}};
    std::vector<uint8_t> texels;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Components from -1 to 1 are squeezed into 0 to 1, so 0.7071 becomes about 0.854 and
            // -0.7071 about 0.146. Columns 2 and 3 both give region 1, and both rows repeat the
            // same pattern.
            const glm::vec3 encoded = regions[column / 2] * 0.5f + 0.5f;
            texels.insert(texels.end(), {srgbByte(encoded.x), srgbByte(encoded.y), srgbByte(encoded.z), uint8_t{255}});
        }
    }
    normal = createFilledTexture(context, 10, 2, 1, VK_FORMAT_R8G8B8A8_SRGB, texels.data(), texels.size());

    // All six faces hold the same value, so the light from the cube is the same in every direction
    // and brightness differences must come from elsewhere.
    auto cube = [&](float value) {
        std::vector<uint16_t> cubeTexels;
        for (int face = 0; face < 6; ++face) {
            for (int channel = 0; channel < 3; ++channel) cubeTexels.push_back(glm::packHalf1x16(value));
            cubeTexels.push_back(glm::packHalf1x16(1.0f));
        }
        return createFilledTexture(context, 1, 1, 6, VK_FORMAT_R16G16B16A16_SFLOAT, cubeTexels.data(),
                                   cubeTexels.size() * sizeof(uint16_t));
    };
    irradiance = cube(0.1f);
    prefiltered = cube(0.1f);
    // Scale 0.5 and bias 0.1 in a single texel: the lookup gives the same pair for every angle and
    // roughness.
    const std::array<uint16_t, 2> scaleBias = {glm::packHalf1x16(0.5f), glm::packHalf1x16(0.1f)};
    brdf = createFilledTexture(context, 1, 1, 1, VK_FORMAT_R16G16_SFLOAT, scaleBias.data(), sizeof(scaleBias));
}

EntityMaps::~EntityMaps() {
    // The GPU must have finished with the images by now; nothing here waits for it.
    for (DeviceImage* image : all()) destroyDeviceImage(device, *image);
}

void writeImageBindings(VulkanContext& context, VkDescriptorSet set, EntityMaps& maps, const ShadowMapping& shadow) {
    std::vector<VkDescriptorImageInfo> images;
    for (DeviceImage* image : maps.all()) {
        images.push_back({context.textureSampler, image->view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
    }
    // The shadow map comes last, after the maps in the order `all()` gives them. That order
    // decides which binding each image lands on.
    images.push_back(shadow.shadowMapDescriptor);
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = set;
    // One write starts at binding 3 and runs on into the following bindings once a binding's
    // descriptors are used up. Vulkan permits this only if those bindings share descriptor type
    // and shader stages.
    write.dstBinding = 3;
    write.descriptorCount = static_cast<uint32_t>(images.size());
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = images.data();
    vkUpdateDescriptorSets(context.device, 1, &write, 0, nullptr);
}

// Encodes with the sRGB curve: linear near black, a power above it. 0.5 becomes 0.7354, times 255
// is 187.5 and rounds to 188. Negative input takes the linear branch, so `pow` never sees it, and
// the clamp turns it into 0; input above 1 ends at 255.
uint8_t srgbByte(float linear) {
    const float encoded =
        linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(glm::clamp(encoded, 0.0f, 1.0f) * 255.0f));
}

}  // namespace vorn::test
