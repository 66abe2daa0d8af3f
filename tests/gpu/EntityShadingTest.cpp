// The entity shaders through one of the context's own entity pipelines, with a full entity set:
// small material maps, 1x1 lighting cubes, and a real shadow map of the scene. The frame goes
// into an offscreen image whose render pass matches the framework's (same formats, same subpass),
// so it can be copied back; the swapchain images cannot be.
//
// Scene, seen from straight above: a plane lit by the scene light, a quad floating between the
// light and the plane (its texture coordinates all equal, so no tangent frame exists there) and
// its shadow on the plane, and four small tiles whose normal maps tilt towards or away from the
// light along +x and +y of the map.
#include "EntityTestScene.h"
#include "GameContextFixture.h"
#include "entities/EntityGpuResources.h"
#include "passes/ShadowMapping.h"
#include "vulkan/VORNHelper.h"
#include "Utils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

constexpr VkFormat kDepthFormat = VK_FORMAT_D32_SFLOAT;

/// A colour and depth target whose render pass is compatible with the framework's, left in
/// transfer-source layout and copied into a host buffer.
class OffscreenFrame {
public:
    OffscreenFrame(VulkanContext& context, uint32_t width, uint32_t height)
        : context(context), width(width), height(height) {
        colorFormat = vornGetSwapchainConfig()->swapchainImages[0].colorAttachmentImageDetails.imageFormat;
        color = createGpuImage(context, width, height, 1, colorFormat,
                               VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                               VK_IMAGE_ASPECT_COLOR_BIT);
        depth = createGpuImage(context, width, height, 1, kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                               VK_IMAGE_ASPECT_DEPTH_BIT);

        VkAttachmentDescription attachments[2]{};
        attachments[0].format = colorFormat;
        attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
        attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
        attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        attachments[0].finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
        attachments[1] = attachments[0];
        attachments[1].format = kDepthFormat;
        attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
        const VkAttachmentReference colorReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
        const VkAttachmentReference depthReference{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
        VkSubpassDescription subpass{};
        subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
        subpass.colorAttachmentCount = 1;
        subpass.pColorAttachments = &colorReference;
        subpass.pDepthStencilAttachment = &depthReference;
        // Compatibility includes the dependencies: these are the framework's.
        const VkPipelineStageFlags fragmentTests =
            VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
        VkSubpassDependency dependencies[2]{};
        dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
        dependencies[0].dstSubpass = 0;
        dependencies[0].srcStageMask = VK_PIPELINE_STAGE_TRANSFER_BIT | fragmentTests;
        dependencies[0].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | fragmentTests;
        dependencies[0].srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        dependencies[0].dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                                        VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        dependencies[1].srcSubpass = 0;
        dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
        dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        dependencies[1].dstStageMask = VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT;
        dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        VkRenderPassCreateInfo renderPassInfo{};
        renderPassInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
        renderPassInfo.attachmentCount = 2;
        renderPassInfo.pAttachments = attachments;
        renderPassInfo.subpassCount = 1;
        renderPassInfo.pSubpasses = &subpass;
        renderPassInfo.dependencyCount = 2;
        renderPassInfo.pDependencies = dependencies;
        expectSuccess(vkCreateRenderPass(context.device, &renderPassInfo, nullptr, &renderPass), "render pass");

        const VkImageView views[] = {color.view, depth.view};
        VkFramebufferCreateInfo framebufferInfo{};
        framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        framebufferInfo.renderPass = renderPass;
        framebufferInfo.attachmentCount = 2;
        framebufferInfo.pAttachments = views;
        framebufferInfo.width = width;
        framebufferInfo.height = height;
        framebufferInfo.layers = 1;
        expectSuccess(vkCreateFramebuffer(context.device, &framebufferInfo, nullptr, &framebuffer), "framebuffer");

        context.createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                             VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &readback,
                             VkDeviceSize{width} * height * 4);
    }

    ~OffscreenFrame() {
        readback.destroy();
        vkDestroyFramebuffer(context.device, framebuffer, nullptr);
        vkDestroyRenderPass(context.device, renderPass, nullptr);
        depth.destroy(context.device);
        color.destroy(context.device);
    }

    void begin(VkCommandBuffer commandBuffer) {
        VkClearValue clears[2]{};
        clears[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
        clears[1].depthStencil = {1.0f, 0};
        VkRenderPassBeginInfo beginInfo{};
        beginInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        beginInfo.renderPass = renderPass;
        beginInfo.framebuffer = framebuffer;
        beginInfo.renderArea = {{0, 0}, {width, height}};
        beginInfo.clearValueCount = 2;
        beginInfo.pClearValues = clears;
        vkCmdBeginRenderPass(commandBuffer, &beginInfo, VK_SUBPASS_CONTENTS_INLINE);
    }

    /// Ends the pass and copies the colour image into the readback buffer.
    void endAndCopy(VkCommandBuffer commandBuffer) {
        vkCmdEndRenderPass(commandBuffer);
        VkMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
        vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
                             VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
        VkBufferImageCopy copy{};
        copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        copy.imageExtent = {width, height, 1};
        vkCmdCopyImageToBuffer(commandBuffer, color.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback.buffer, 1,
                               &copy);
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier,
                             0, nullptr, 0, nullptr);
    }

    /// The copied pixels, 4 bytes each, row by row from the top.
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> bytes(static_cast<size_t>(readback.size));
        readback.map();
        std::memcpy(bytes.data(), readback.mapped, bytes.size());
        readback.unmap();
        return bytes;
    }

    VulkanContext& context;
    uint32_t width;
    uint32_t height;
    VkFormat colorFormat = VK_FORMAT_UNDEFINED;
    GpuImage color;
    GpuImage depth;
    VkRenderPass renderPass = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    DeviceBuffer readback;
};

using EntityShadingTest = GameContextTest;

TEST_F(EntityShadingTest, LitShadowedAndNormalMappedSurfacesComeOutRight) {
    ShadowMapping shadow(context.get());
    const glm::vec3 lightDirection = context->lightUniforms.lightDirection();  // from above and +z
    shadow.updateLight(lightDirection, glm::vec3(0.0f));
    context->lightUniforms.setLightMatrix(shadow.lightMatrix);

    // Everything in world coordinates (identity model matrix); normals all point up.
    const glm::vec2 flat = EntityMaps::regionCorner(0);
    const glm::vec3 casterCentre = -lightDirection * 15.0f;  // its shadow is centred on the origin
    std::vector<GeometryData> meshes = {
        quadGeometry({-40, 0, 40}, {80, 0, 0}, {0, 0, -80}, flat, EntityMaps::kRegionSpan),
        quadGeometry(casterCentre + glm::vec3(-4, 0, 4), {8, 0, 0}, {0, 0, -8}, flat, {0, 0}),
        // Map +x runs along +u: u along +z, towards the light.
        quadGeometry({-18, 0.05f, -18}, {0, 0, 6}, {6, 0, 0}, EntityMaps::regionCorner(1), EntityMaps::kRegionSpan),
        quadGeometry({-8, 0.05f, -18}, {0, 0, 6}, {6, 0, 0}, EntityMaps::regionCorner(2), EntityMaps::kRegionSpan),
        // Map +y runs against uv.y: uv.y along -z puts it towards the light.
        quadGeometry({2, 0.05f, -12}, {6, 0, 0}, {0, 0, -6}, EntityMaps::regionCorner(3), EntityMaps::kRegionSpan),
        quadGeometry({12, 0.05f, -12}, {6, 0, 0}, {0, 0, -6}, EntityMaps::regionCorner(4), EntityMaps::kRegionSpan),
    };
    std::vector<GpuGeometry> gpuMeshes;
    for (const GeometryData& mesh : meshes) gpuMeshes.push_back(createAndUploadIntoGpuMemory(mesh));

    const glm::vec3 eye(0.0f, 40.0f, 0.0f);
    const glm::mat4 viewProjection = vornPerspectiveProjection(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    EntityGpuResources resources(context.get());
    writeUniformBindings(*context, resources, identityEntityUniforms(viewProjection, eye));
    EntityMaps maps(*context);
    writeImageBindings(*context, resources.mainSet, maps, shadow);

    OffscreenFrame frame(*context, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const VkPipeline pipeline = context->entityPipelines[0][0];  // filled, no culling
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        recordShadowPass(commandBuffer, shadow, resources.mainSet, {&gpuMeshes[0], &gpuMeshes[1]});
        frame.begin(commandBuffer);
        for (const GpuGeometry& mesh : gpuMeshes) {
            drawGpuGeometry(pipeline, mesh, resources.mainSet, 1, commandBuffer);
        }
        frame.endAndCopy(commandBuffer);
    });
    const std::vector<uint8_t> pixels = frame.pixels();

    // Sum of the three colour channels (sRGB-encoded) where a world point lands on screen.
    auto brightnessAt = [&](glm::vec3 world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        const auto x = static_cast<size_t>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width));
        const auto y = static_cast<size_t>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height));
        const size_t at = (y * static_cast<size_t>(width) + x) * 4;
        return int{pixels[at]} + int{pixels[at + 1]} + int{pixels[at + 2]};
    };

    {
        SCOPED_TRACE("no pixel is black: the plane fills the view and the sky light reaches every point");
        int darkest = 255 * 3;
        for (size_t at = 0; at < pixels.size(); at += 4) {
            darkest = std::min(darkest, int{pixels[at]} + int{pixels[at + 1]} + int{pixels[at + 2]});
        }
        EXPECT_GT(darkest, 30);
    }

    const int litPlane = brightnessAt({-12, 0, 0});
    {
        SCOPED_TRACE("lit plane is even (no shadow acne)");
        for (const float centreX : {-12.0f, 12.0f}) {
            int lowest = 255 * 3;
            int highest = 0;
            for (float dx = -2.0f; dx <= 2.0f; dx += 0.25f) {
                for (float dz = -2.0f; dz <= 2.0f; dz += 0.25f) {
                    const int value = brightnessAt({centreX + dx, 0, dz});
                    lowest = std::min(lowest, value);
                    highest = std::max(highest, value);
                }
            }
            EXPECT_LE(highest - lowest, 6) << "around x = " << centreX;
        }
    }
    {
        SCOPED_TRACE("the quad's shadow darkens the plane under it");
        EXPECT_LT(brightnessAt({0, 0, 0}) * 2, litPlane);
        EXPECT_LT(brightnessAt({2, 0, -2}) * 2, litPlane);
    }
    {
        SCOPED_TRACE("degenerate texture coordinates fall back to the surface normal");
        for (float dx = -3.0f; dx <= 3.0f; dx += 1.0f) {
            for (float dz = -3.0f; dz <= 3.0f; dz += 1.0f) {
                EXPECT_NEAR(brightnessAt(casterCentre + glm::vec3(dx, 0, dz)), litPlane, 24) << dx << ", " << dz;
            }
        }
    }
    {
        SCOPED_TRACE("normal map tilted towards the light is brighter than flat, tilted away darker");
        EXPECT_GT(brightnessAt({-15, 0.05f, -15}), litPlane + 20) << "+x of the map";
        EXPECT_LT(brightnessAt({-5, 0.05f, -15}), litPlane - 20) << "-x of the map";
        EXPECT_GT(brightnessAt({5, 0.05f, -15}), litPlane + 20) << "+y of the map";
        EXPECT_LT(brightnessAt({15, 0.05f, -15}), litPlane - 20) << "-y of the map";
    }

    for (const GpuGeometry& mesh : gpuMeshes) destroyGpuGeometry(mesh);
}

}  // namespace
}  // namespace vorn::test
