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
#include <glm/gtc/packing.hpp>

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
        // The shadow map's writes (its own pass ends with a dependency) and our clears.
        VkSubpassDependency dependency{};
        dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
        dependency.dstSubpass = 0;
        dependency.srcStageMask =
            VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
        dependency.dstStageMask =
            VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT;
        dependency.dstAccessMask =
            VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        VkRenderPassCreateInfo renderPassInfo{};
        renderPassInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
        renderPassInfo.attachmentCount = 2;
        renderPassInfo.pAttachments = attachments;
        renderPassInfo.subpassCount = 1;
        renderPassInfo.pSubpasses = &subpass;
        renderPassInfo.dependencyCount = 1;
        renderPassInfo.pDependencies = &dependency;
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
        VkBufferImageCopy copy{};
        copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        copy.imageExtent = {width, height, 1};
        vkCmdCopyImageToBuffer(commandBuffer, color.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback.buffer, 1,
                               &copy);
        VkMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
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

/// The ten textures of an entity set (bindings 3 to 11) in plain test values.
struct EntityMaps {
    explicit EntityMaps(VulkanContext& context) : device(context.device) {
        auto grey = [&](float linear) {
            const uint8_t byte = srgbByte(linear);
            const std::array<uint8_t, 4> texel = {byte, byte, byte, 255};
            return createFilledTexture(context, 1, 1, 1, VK_FORMAT_R8G8B8A8_SRGB, texel.data(), texel.size());
        };
        albedo = grey(0.5f);
        metallic = grey(0.0f);
        roughness = grey(0.5f);
        occlusion = grey(1.0f);
        emission = grey(0.0f);
        normal = normalMap(context);

        auto cube = [&](float value) {
            std::vector<uint16_t> texels;
            for (int face = 0; face < 6; ++face) {
                for (int channel = 0; channel < 3; ++channel) texels.push_back(glm::packHalf1x16(value));
                texels.push_back(glm::packHalf1x16(1.0f));
            }
            return createFilledTexture(context, 1, 1, 6, VK_FORMAT_R16G16B16A16_SFLOAT, texels.data(),
                                       texels.size() * sizeof(uint16_t));
        };
        irradiance = cube(0.1f);
        prefiltered = cube(0.1f);
        const std::array<uint16_t, 2> scaleBias = {glm::packHalf1x16(0.5f), glm::packHalf1x16(0.1f)};
        brdf = createFilledTexture(context, 1, 1, 1, VK_FORMAT_R16G16_SFLOAT, scaleBias.data(), sizeof(scaleBias));
    }

    ~EntityMaps() {
        for (GpuImage* image : all()) image->destroy(device);
    }

    /// 10 x 2 texels in five regions of 2 x 2: flat, tilted 45 degrees towards +x, -x, +y, -y.
    static GpuImage normalMap(VulkanContext& context) {
        const float tilt = 0.70710678f;
        const glm::vec3 regions[] = {{0, 0, 1}, {tilt, 0, tilt}, {-tilt, 0, tilt}, {0, tilt, tilt}, {0, -tilt, tilt}};
        std::vector<uint8_t> texels;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 10; ++column) {
                const glm::vec3 encoded = regions[column / 2] * 0.5f + 0.5f;
                texels.insert(texels.end(),
                              {srgbByte(encoded.x), srgbByte(encoded.y), srgbByte(encoded.z), uint8_t{255}});
            }
        }
        return createFilledTexture(context, 10, 2, 1, VK_FORMAT_R8G8B8A8_SRGB, texels.data(), texels.size());
    }

    /// Texture coordinates safely inside normal-map region `region` (no blending with neighbours).
    static glm::vec2 regionCorner(int region) { return {(2.0f * region + 0.6f) / 10.0f, 0.3f}; }
    static constexpr glm::vec2 kRegionSpan{0.08f, 0.4f};

    std::array<GpuImage*, 9> all() {
        return {&albedo, &normal, &metallic, &roughness, &occlusion, &emission, &irradiance, &prefiltered, &brdf};
    }

    VkDevice device;
    GpuImage albedo, normal, metallic, roughness, occlusion, emission, irradiance, prefiltered, brdf;
};

/// Bindings 3 to 12, in binding order, the way the entities write them.
void writeImageBindings(VulkanContext& context, VkDescriptorSet set, EntityMaps& maps, const ShadowMapping& shadow) {
    std::vector<VkDescriptorImageInfo> images;
    for (GpuImage* image : maps.all()) {
        images.push_back({context.textureSampler, image->view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
    }
    images.push_back(shadow.shadowMapDescriptor);
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = set;
    write.dstBinding = 3;
    write.descriptorCount = static_cast<uint32_t>(images.size());
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = images.data();
    vkUpdateDescriptorSets(context.device, 1, &write, 0, nullptr);
}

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
        for (float dx = -2.0f; dx <= 2.0f; dx += 0.5f) {
            for (float dz = -2.0f; dz <= 2.0f; dz += 0.5f) {
                EXPECT_NEAR(brightnessAt({-12 + dx, 0, dz}), litPlane, 6) << dx << ", " << dz;
                EXPECT_NEAR(brightnessAt({12 + dx, 0, dz}), litPlane, 6) << dx << ", " << dz;
            }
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
