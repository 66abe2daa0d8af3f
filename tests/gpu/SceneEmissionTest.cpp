// The glow's emission as a scaled scene's pass writes it while it shades, against the emission pass
// that drew every entity once more for it, on one fixed scene seen from above: an emissive deck, a
// plain slab over part of it (black in the glow, and hiding the deck's glow), a tile drawn through
// the tessellation pipeline and a force field, each with an emission map of coloured texels. The
// scene is drawn at half the window inside targets for six tenths, as dynamic resolution draws it.
// The scene's pass draws as the frame does: the opaque entities (after their depth, on a CPU
// device), then the field; the emission pass draws every entity with its own pipeline.
#include "EntityTestScene.h"
#include "GameContextFixture.h"
#include "OffscreenFrame.h"
#include "passes/Bloom.h"
#include "passes/DepthPrepass.h"
#include "passes/ForceField.h"
#include "passes/ShadowMapping.h"
#include "passes/Tessellation.h"
#include "vulkan/EntityGpuResources.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/ViewportAndScissor.h"
#include "vulkan/VulkanInitializers.h"
#include "Utils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

constexpr int32_t kWindowSide = 200;

/// How one mesh of the scene is drawn in the scene's pass.
enum class Drawn { Opaque, Tessellated, Field };

struct SceneMesh {
    GeometryData geometry;
    glm::vec4 entityColor;
    bool emits;
    Drawn drawn;
};

class SceneEmissionTest : public GameContextTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        width = height = kWindowSide;
        renderScale = 0.6f;
        dynamicResolution = true;
        GameContextTest::SetUp();
    }

    /// Copies `image` (colour, `extent`, in the shader-read-only layout after a pass) back.
    std::vector<uint8_t> readBack(VkImage image, VkExtent2D extent) {
        DeviceBuffer buffer;
        context->createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                              VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &buffer,
                              VkDeviceSize{extent.width} * extent.height * 4);
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            VkImageMemoryBarrier toCopy{};
            toCopy.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
            toCopy.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
            toCopy.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
            toCopy.oldLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
            toCopy.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
            toCopy.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            toCopy.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            toCopy.image = image;
            toCopy.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
            vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                                 0, nullptr, 0, nullptr, 1, &toCopy);
            VkBufferImageCopy copy{};
            copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            copy.imageExtent = {extent.width, extent.height, 1};
            vkCmdCopyImageToBuffer(commandBuffer, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer.buffer, 1,
                                   &copy);
            VkMemoryBarrier toHost{};
            toHost.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
            toHost.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
            toHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
            vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1,
                                 &toHost, 0, nullptr, 0, nullptr);
        });
        std::vector<uint8_t> bytes(static_cast<size_t>(buffer.size));
        buffer.map();
        std::memcpy(bytes.data(), buffer.mapped, bytes.size());
        buffer.unmap();
        buffer.destroy();
        return bytes;
    }
};

/// A 4 x 4 emission map of saturated colours and black texels, sRGB-encoded.
DeviceImage createEmissionMap(VulkanContext& context) {
    const float colours[][3] = {{1.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.3f}, {0.6f, 0.6f, 1.0f},
                                {0.0f, 0.0f, 0.0f}, {0.9f, 0.9f, 0.2f}, {0.0f, 0.4f, 1.0f}, {0.3f, 0.0f, 0.0f}};
    std::vector<uint8_t> texels;
    for (int texel = 0; texel < 16; ++texel) {
        const float* colour = colours[(texel * 3 + texel / 4) % 8];
        texels.insert(texels.end(), {srgbByte(colour[0]), srgbByte(colour[1]), srgbByte(colour[2]), uint8_t{255}});
    }
    return createFilledTexture(context, 4, 4, 1, VK_FORMAT_R8G8B8A8_SRGB, texels.data(), texels.size());
}

TEST_P(SceneEmissionTest, TheScenesPassWritesTheEmissionThePassOfItsOwnDrew) {
    const bool withPrepass = GetParam();
    ASSERT_TRUE(context->sceneWritesEmission()) << "lavapipe blends each attachment by its own state";
    Bloom bloom(context.get());
    ASSERT_TRUE(bloom.emissionInScenePass());
    DepthPrepass prepass(context.get(), withPrepass);
    ASSERT_EQ(prepass.built(), withPrepass) << "a CPU device draws the depth first";
    ForceField forceField(context.get());
    ShadowMapping shadow(context.get());
    Tessellation tessellation(context.get(), shadow.lightUniformBuffer.descriptor, shadow.shadowMapDescriptor);
    shadow.updateLight(context->lightUniforms.lightDirection(), glm::vec3(0.0f));
    context->lightUniforms.setLightMatrix(shadow.lightMatrix, *context);

    // Seen from above; every quad faces the camera (the emission pass culls back faces).
    const glm::vec2 flat = EntityMaps::regionCorner(0);
    std::vector<SceneMesh> meshes = {
        {quadGeometry({-30, 0, -30}, {0, 0, 60}, {60, 0, 0}, {0, 0}, {1, 1}), {1.0f, 0.8f, 0.5f, 0.9f}, true,
         Drawn::Opaque},
        {quadGeometry({-6, 2, -14}, {0, 0, 12}, {20, 0, 0}, flat, {0, 0}), {1.0f, 1.0f, 1.0f, 1.0f}, false,
         Drawn::Opaque},
        {quadGeometry({-24, 1, 4}, {0, 0, 14}, {14, 0, 0}, {0, 0}, {1, 1}), {0.2f, 0.9f, 0.6f, 1.0f}, true,
         Drawn::Tessellated},
        {quadGeometry({6, 3, 2}, {0, 0, 18}, {18, 0, 0}, {0, 0}, {1, 1}), {0.5f, 0.5f, 0.5f, 1.0f}, true,
         Drawn::Field},
    };
    const glm::vec3 eye(0.0f, 40.0f, 0.0f);
    const glm::mat4 viewProjection = vornPerspectiveProjection(glm::radians(80.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));

    EntityMaps maps(*context);
    DeviceImage emissionMap = createEmissionMap(*context);
    std::vector<GpuGeometry> gpuMeshes;
    std::vector<std::unique_ptr<EntityGpuResources>> resources;
    for (const SceneMesh& mesh : meshes) {
        gpuMeshes.push_back(createAndUploadIntoGpuMemory(mesh.geometry));
        resources.push_back(std::make_unique<EntityGpuResources>(context.get()));
        EntityGpuResources& entity = *resources.back();
        EntityUniforms uniforms = identityEntityUniforms(viewProjection, eye);
        uniforms.entityColor = mesh.entityColor;
        uniforms.brightness = 1.2f;
        writeUniformBindings(*context, entity, uniforms);
        writeImageBindings(*context, entity.mainSet, maps, shadow);
        // The emission map in both sets, through the sampler the entities read it with.
        const VkDescriptorImageInfo emission{context->materialSampler,
                                             mesh.emits ? emissionMap.view : maps.emission.view,
                                             VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
        writeUniformBufferDescriptor(context->device, entity.emissiveSet, entity.uniformBuffer);
        const VkWriteDescriptorSet writes[] = {
            initializers::writeDescriptorSet(entity.mainSet, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 6, &emission),
            initializers::writeDescriptorSet(entity.emissiveSet, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1,
                                             &emission)};
        vkUpdateDescriptorSets(context->device, 2, writes, 0, nullptr);
        if (mesh.drawn == Drawn::Tessellated) {
            tessellation.updateUniforms(&uniforms, 1);
        }
    }

    const SceneFrame scene = context->sceneFrameAt(0.5f);
    const VkExtent2D targets = context->maxSceneExtent();
    ASSERT_LT(scene.extent.width, targets.width) << "the scene covers the targets' top-left corner only";
    OffscreenFrame frame(*context, targets.width, targets.height);
    ASSERT_TRUE(frame.hasEmission());
    const uint8_t noCulling = 0;  // the game's default cull mode
    const VkPipeline entityPipeline = context->entityPipeline(false, noCulling);
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        recordShadowPass(commandBuffer, shadow, resources[0]->mainSet, {&gpuMeshes[0], &gpuMeshes[1]});
        // The glow's own pass: every entity with the emission pipeline.
        bloom.recordEmission(commandBuffer, scene, [&](VkPipelineLayout layout, VkPipeline pipeline) {
            for (size_t mesh = 0; mesh < meshes.size(); ++mesh) {
                drawGpuGeometry(pipeline, layout, gpuMeshes[mesh], resources[mesh]->emissiveSet, 1, commandBuffer);
            }
        });
        // The scene's pass, in the frame's order.
        frame.begin(commandBuffer);
        setViewportAndScissor(commandBuffer, scene.extent);
        for (size_t mesh = 0; withPrepass && mesh < meshes.size(); ++mesh) {
            if (meshes[mesh].drawn != Drawn::Field) {
                drawGpuGeometry(prepass.depthPipeline(noCulling), prepass.layout, gpuMeshes[mesh],
                                resources[mesh]->mainSet, 1, commandBuffer);
            }
        }
        for (size_t mesh = 0; mesh < meshes.size(); ++mesh) {
            const VkDescriptorSet set = resources[mesh]->mainSet;
            if (meshes[mesh].drawn == Drawn::Opaque) {
                if (withPrepass) {
                    drawGpuGeometry(prepass.shadingPipeline(noCulling), prepass.layout, gpuMeshes[mesh], set, 1,
                                    commandBuffer);
                } else {
                    drawGpuGeometry(entityPipeline, gpuMeshes[mesh], set, 1, commandBuffer);
                }
            } else if (meshes[mesh].drawn == Drawn::Tessellated) {
                tessellation.recordDraw(gpuMeshes[mesh], set, commandBuffer, true, false, 1);
            }
        }
        for (size_t mesh = 0; mesh < meshes.size(); ++mesh) {
            if (meshes[mesh].drawn == Drawn::Field) {
                drawGpuGeometry(forceField.pipeline, forceField.pipelineLayout, gpuMeshes[mesh],
                                resources[mesh]->mainSet, 1, commandBuffer);
            }
        }
        frame.endAndCopy(commandBuffer);
    });
    const std::vector<uint8_t> written = frame.emissionPixels();
    const std::vector<uint8_t> reference = readBack(bloom.emissionTargetImage(), bloom.targetExtent());

    const auto at = [](const std::vector<uint8_t>& pixels, uint32_t rowLength, glm::vec3 world,
                       const glm::mat4& projection, VkExtent2D drawn) {
        const glm::vec4 clip = projection * glm::vec4(world, 1.0f);
        const auto x = static_cast<size_t>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(drawn.width));
        const auto y = static_cast<size_t>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(drawn.height));
        const size_t index = (y * rowLength + x) * 4;
        return int{pixels[index]} + int{pixels[index + 1]} + int{pixels[index + 2]};
    };
    // The reference glows where the emissive quads are seen and is black on the slab: each mesh's
    // part is there to compare (a culled or misplaced quad would leave both alike and black).
    const auto emissionAt = [&](glm::vec3 world) {
        return at(reference, bloom.targetExtent().width, world, viewProjection, scene.extent);
    };
    EXPECT_EQ(emissionAt({4, 2, -8}), 0) << "the slab emits nothing and hides the deck";
    int deck = 0, tile = 0, field = 0;
    for (float u = 0.1f; u < 1.0f; u += 0.2f) {
        deck += emissionAt({-28 + 20 * u, 0, -28 + 20 * u});
        tile += emissionAt({-24 + 14 * u, 1, 4 + 14 * u});
        field += emissionAt({6 + 18 * u, 3, 2 + 18 * u});
    }
    EXPECT_GT(deck, 0) << "the deck glows";
    EXPECT_GT(tile, 0) << "the tessellated tile glows";
    EXPECT_GT(field, 0) << "the field glows";

    // Over the part the scene drew: the same bytes but for rounding, and at the quads' edges,
    // where the two pipelines' vertex shaders may place an edge a hair apart.
    size_t differing = 0, lit = 0;
    int largest = 0;
    for (uint32_t y = 0; y < scene.extent.height; ++y) {
        for (uint32_t x = 0; x < scene.extent.width; ++x) {
            const size_t index = (static_cast<size_t>(y) * targets.width + x) * 4;
            int difference = 0;
            for (size_t channel = 0; channel < 3; ++channel) {
                difference = std::max(difference, std::abs(int{written[index + channel]} - int{reference[index + channel]}));
            }
            largest = std::max(largest, difference);
            differing += difference > 1 ? 1 : 0;
            lit += reference[index] + reference[index + 1] + reference[index + 2] > 0 ? 1 : 0;
        }
    }
    const size_t pixels = static_cast<size_t>(scene.extent.width) * scene.extent.height;
    std::cout << "emission: " << differing << " of " << pixels << " pixels differ by more than 1 (largest "
              << largest << "), " << lit << " lit" << std::endl;
    EXPECT_GT(lit, pixels / 4) << "most of the view glows";
    EXPECT_LE(differing, pixels / 200) << "at most half a per cent of the pixels, along the edges";

    for (const GpuGeometry& mesh : gpuMeshes) destroyGpuGeometry(mesh);
    destroyDeviceImage(context->device, emissionMap);
}

INSTANTIATE_TEST_SUITE_P(Shading, SceneEmissionTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterTheDepthPrepass" : "InOnePass");
                         });

}  // namespace
}  // namespace vorn::test
