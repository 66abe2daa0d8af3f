/*
 * Renders an environment into every mip level and face of a cube map. Each face is drawn as a view
 * from inside a cube mesh into one offscreen image, then copied into its level and layer of the
 * target. A setup submission first brings the offscreen image into the attachment layout; a second
 * command buffer then holds all the passes and copies. Within it the offscreen image alternates
 * between attachment and transfer source, while the target stays a transfer destination until the
 * end. The caller chooses the shaders and supplies the push constants through the job.
 */
#include "passes/CubeFaceRenderer.h"

#include "Utils.h"
#include "passes/GeneratedMap.h"
#include "passes/GenerationPlumbing.h"
#include "vulkan/DeviceImage.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/MeshVertexInput.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/VulkanInitializers.h"
#include "vulkan/Vulkan.h"
#include "vulkan/VulkanResults.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace {

const char* const kUnit = "CubeMaps";

/// The level-0-sized 2-D image each face is drawn into before it is copied into the cube, made
/// into `scratch` (image, memory, view, framebuffer).
void createOffscreenTarget(VulkanContext* context, GenerationScratch& scratch, VkFormat format, uint32_t extent) {
    // `scratch.renderPass` has to be set before this call, since the framebuffer is made for it.
    const VkDevice device = context->device;
    DeviceImageDescription description;
    description.format = format;
    description.extent = {extent, extent};
    // Drawn as an attachment, then read by the copy: the image needs both usages.
    description.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    scratch.attachment = createDeviceImage(context, description);

    VkFramebufferCreateInfo framebufferInfo = initializers::framebufferCreateInfo();
    framebufferInfo.renderPass = scratch.renderPass;
    framebufferInfo.attachmentCount = 1;
    framebufferInfo.pAttachments = &scratch.attachment.view;
    framebufferInfo.width = extent;
    framebufferInfo.height = extent;
    framebufferInfo.layers = 1;
    VORN_REQUIRE_VK(vkCreateFramebuffer(device, &framebufferInfo, nullptr, &scratch.framebuffer), kUnit);

    // A new image has no defined layout, but the first barrier after a face's pass names the
    // attachment layout as the old one. This submission therefore has to precede the one that
    // draws the faces.
    VkCommandBuffer layoutCommands = context->createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    setImageLayout(layoutCommands, scratch.attachment.image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                   VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                   VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
    context->flushCommandBuffer(layoutCommands, context->queue, context->commandPool, true);
}

/// The environment at set 0, binding 0 of the generation pipelines, made into `scratch` (set
/// layout, pool); returns the set.
VkDescriptorSet createEnvironmentSet(VkDevice device, GenerationScratch& scratch,
                                     const VkDescriptorImageInfo& environment) {
    const std::vector<VkDescriptorSetLayoutBinding> bindings = {initializers::descriptorSetLayoutBinding(
        VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT, 0)};
    const VkDescriptorSetLayoutCreateInfo layoutInfo = initializers::descriptorSetLayoutCreateInfo(bindings);
    VORN_REQUIRE_VK(vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &scratch.setLayout), kUnit);

    const VkDescriptorPoolSize poolSize{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1};
    VkDescriptorPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    poolInfo.poolSizeCount = 1;
    poolInfo.pPoolSizes = &poolSize;
    poolInfo.maxSets = 2;
    VORN_REQUIRE_VK(vkCreateDescriptorPool(device, &poolInfo, nullptr, &scratch.pool), kUnit);

    const VkDescriptorSetAllocateInfo allocateInfo =
        initializers::descriptorSetAllocateInfo(scratch.pool, &scratch.setLayout, 1);
    VkDescriptorSet set = VK_NULL_HANDLE;
    VORN_REQUIRE_VK(vkAllocateDescriptorSets(device, &allocateInfo, &set), kUnit);
    // The write keeps only a pointer to `environment`, which is read by the update below. The view
    // and sampler it names must still exist when the faces are drawn.
    const VkWriteDescriptorSet write =
        initializers::writeDescriptorSet(set, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 0, &environment);
    vkUpdateDescriptorSets(device, 1, &write, 0, nullptr);
    return set;
}

}  // namespace

// The matrices come in the order of a cube image's layers: +X, -X, +Y, -Y, +Z, -Z.
// `renderCubeFaces` uses the index as the destination layer, so reordering the rotations would put
// views on the wrong faces.
std::array<glm::mat4, 6> cubeFaceViewProjections() {
    const float pi = 3.1415927f;
    // The face rotations below are the ones for a clip space whose y points up; the framework's
    // projection points it down (Vulkan's convention), which would turn every face upside down.
    const glm::mat4 yUp = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f));
    // A quarter-turn field of view at aspect 1 makes each view span exactly one cube face, so the
    // six meet without gaps or overlap. The cube's surface has to lie between the near and far
    // distances, 0.1 and 512.
    const glm::mat4 projection = yUp * vornPerspectiveProjection(pi / 2.0f, 1.0f, 0.1f, 512.0f);
    const glm::mat4 identity(1.0f);
    const glm::vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    // Each rotation turns the face's direction onto the viewing axis. With a camera looking along
    // -z, the fifth one, 180 degrees about x, takes +z to -z and so shows the +Z face.
    const std::array<glm::mat4, 6> rotations = {
        glm::rotate(glm::rotate(identity, glm::radians(90.0f), y), glm::radians(180.0f), x),
        glm::rotate(glm::rotate(identity, glm::radians(-90.0f), y), glm::radians(180.0f), x),
        glm::rotate(identity, glm::radians(-90.0f), x),
        glm::rotate(identity, glm::radians(90.0f), x),
        glm::rotate(identity, glm::radians(180.0f), x),
        glm::rotate(identity, glm::radians(180.0f), z),
    };
    std::array<glm::mat4, 6> viewProjections;
    for (size_t face = 0; face < rotations.size(); ++face) {
        // The rotation is applied first, then the projection. There is no translation, so the eye
        // sits at the origin.
        viewProjections[face] = projection * rotations[face];
    }
    return viewProjections;
}

// `job.target` and `job.cube` are dereferenced unchecked, so both must be set. The target's
// description decides the format, the size and the number of levels, and the image must have six
// layers and allow transfer writes.
void renderCubeFaces(VulkanContext* context, const CubeFaceJob& job) {
    const VkDevice device = context->device;
    const GeneratedMap& target = *job.target;
    const VkFormat format = target.description.format;
    const uint32_t extent = target.description.extent;
    const uint32_t mipLevels = target.description.mipLevels;

    GenerationScratch scratch(device);
    // The pass ends in the attachment layout, which is the old layout the barrier before each copy
    // names.
    scratch.renderPass = createGenerationRenderPass(device, format, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    const VkRenderPass renderPass = scratch.renderPass;
    createOffscreenTarget(context, scratch, format, extent);
    const VkDescriptorSet environmentSet = createEnvironmentSet(device, scratch, job.environment);

    // The range is visible to both stages, so `job.pushBlock` has to name both stage flags when it
    // pushes, and must stay within this size.
    const VkPushConstantRange pushRange{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                                        kCubeGenerationPushBlockSize};
    VkPipelineLayoutCreateInfo layoutInfo = initializers::pipelineLayoutCreateInfo(&scratch.setLayout, 1);
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &pushRange;
    VORN_REQUIRE_VK(vkCreatePipelineLayout(device, &layoutInfo, nullptr, &scratch.pipelineLayout), kUnit);
    const VkPipelineLayout pipelineLayout = scratch.pipelineLayout;
    scratch.cache = createPipelineCache(device);
    const VkPipelineCache cache = scratch.cache;

    GenerationPipelineDescription pipelineDescription;
    pipelineDescription.renderPass = renderPass;
    pipelineDescription.layout = pipelineLayout;
    pipelineDescription.cache = cache;
    pipelineDescription.vertexShader = job.vertexShader;
    pipelineDescription.fragmentShader = job.fragmentShader;
    // The cube model's positions, normals and texture coordinates.
    pipelineDescription.bindings = meshVertexBindings();
    pipelineDescription.attributes = meshVertexAttributes();
    scratch.pipeline = createGenerationPipeline(context, pipelineDescription);
    const VkPipeline pipeline = scratch.pipeline;

    VkCommandBuffer commands = context->createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    // The scissor covers level 0; each level narrows only the viewport.
    setViewportAndScissor(commands, {extent, extent});
    VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent), static_cast<float>(extent), 0.0f, 1.0f};

    // All levels and all six layers change layout together, so no copy in the loop needs a barrier
    // on the target.
    const VkImageSubresourceRange wholeCube{VK_IMAGE_ASPECT_COLOR_BIT, 0, mipLevels, 0, 6};
    // Each barrier names the stages of the layouts' users: drawing, copying, the shaders that sample.
    setImageLayout(commands, target.image.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   wholeCube, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);

    VkClearValue clearValue{};
    clearValue.color = {{0.0f, 0.0f, 0.2f, 0.0f}};
    // Shared by every pass. The render area stays at full size even for small levels, so each pass
    // clears the whole offscreen image, including what a larger level left there.
    VkRenderPassBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    beginInfo.renderPass = renderPass;
    beginInfo.framebuffer = scratch.framebuffer;
    beginInfo.renderArea = {{0, 0}, {extent, extent}};
    beginInfo.clearValueCount = 1;
    beginInfo.pClearValues = &clearValue;

    const std::array<glm::mat4, 6> viewProjections = cubeFaceViewProjections();
    for (uint32_t level = 0; level < mipLevels; ++level) {
        // Each level halves the size: an extent of 64 gives 64, 32, 16 and so on. `mipLevels` must
        // not go past the 1-texel level, which is the seventh for 64, because an eighth would give
        // 0.5 and a copy extent of 0.
        const double size = static_cast<double>(extent) * std::pow(0.5, level);
        viewport.width = static_cast<float>(size);
        viewport.height = static_cast<float>(size);
        for (uint32_t face = 0; face < 6; ++face) {
            vkCmdSetViewport(commands, 0, 1, &viewport);
            vkCmdBeginRenderPass(commands, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
            // Called once for each face of each level, inside the render pass. Pushing before the
            // pipeline is bound works because the push names the layout, which is the one the
            // pipeline was made with.
            job.pushBlock(commands, pipelineLayout, level, viewProjections[face]);
            vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
            vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelineLayout, 0, 1,
                                    &environmentSet, 0, nullptr);
            drawMesh(*job.cube, commands);
            vkCmdEndRenderPass(commands);

            // The copy must wait until the face's colour writes are done and the image is in the
            // layout for reading.
            setImageLayout(commands, scratch.attachment.image, VK_IMAGE_ASPECT_COLOR_BIT,
                           VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                           VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
            VkImageCopy region{};
            // The source is always the offscreen image's only level and layer; the level and face
            // select just the destination.
            region.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            region.srcOffset = {0, 0, 0};
            region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, face, 1};
            region.dstOffset = {0, 0, 0};
            // Copies only the top-left part the viewport covered. The cast rounds down as Vulkan's
            // mip sizes do: an extent of 100 at level 3 gives 12.5, copied as 12.
            region.extent = {static_cast<uint32_t>(viewport.width), static_cast<uint32_t>(viewport.height), 1};
            vkCmdCopyImage(commands, scratch.attachment.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.image.image,
                           VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
            // Returns the image to the attachment layout for the next face, once the copy has
            // finished reading it; without this wait the next clear could overwrite texels still
            // being copied.
            setImageLayout(commands, scratch.attachment.image, VK_IMAGE_ASPECT_COLOR_BIT,
                           VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                           VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
        }
    }
    // Runs once, after the last copy. It makes the copies visible to fragment shaders only, so
    // sampling the cube from another stage would need that stage added here.
    setImageLayout(commands, target.image.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, wholeCube, VK_PIPELINE_STAGE_TRANSFER_BIT,
                   VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    // Everything goes in one submission: 7 levels make 42 passes and 42 copies. `scratch` is
    // destroyed on return, so the work must have completed by then.
    context->flushCommandBuffer(commands, context->queue, context->commandPool, true);
}
