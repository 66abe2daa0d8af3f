// The time trial's ghost drawn into a frame compatible with the scene's render pass, once for the
// window's pass and once for the scaled scene target's, over a known grey background:
// - look: the ghost tints what lies behind it towards its cool colour without hiding it, more so
//   at a higher opacity, and more so again at its outline than face-on;
// - nothing drawn: opacity 0, below 0 or not a number (not even fed to the pipeline, counted by a
//   statistics query), and faces turned away from the viewer;
// - depth: a nearer surface (its depth written into the frame first, as the opaque scene or the
//   depth pre-pass leaves it) hides the ghost, a farther one does not; the ghost writes no depth,
//   so something drawn after it further back still shows through it;
// - the viewport and scissor given to it are the ones it draws into.
// The camera sits at the origin looking along -z.
#include "EntityTestScene.h"
#include "GameContextFixture.h"
#include "OffscreenFrame.h"
#include "passes/GhostShip.h"
#include "Utils.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {
namespace {

const glm::vec3 kBackground{0.4f, 0.4f, 0.4f};  // linear; grey, so any tint is the ghost's
const glm::vec3 kEye{0.0f, 0.0f, 0.0f};

/// A sphere of radius 1 about the origin, every triangle wound counter-clockwise seen from outside.
GeometryData sphereGeometry(int slices, int stacks) {
    GeometryData sphere;
    const float pi = glm::pi<float>();
    for (int stack = 0; stack <= stacks; ++stack) {
        for (int slice = 0; slice <= slices; ++slice) {
            const float polar = pi * static_cast<float>(stack) / static_cast<float>(stacks);
            const float around = 2.0f * pi * static_cast<float>(slice) / static_cast<float>(slices);
            const glm::vec3 point(std::sin(polar) * std::cos(around), std::cos(polar), std::sin(polar) * std::sin(around));
            sphere.positions.push_back(point);
            sphere.normals.push_back(point);
            sphere.texCoords.emplace_back(0.0f, 0.0f);
        }
    }
    const auto vertex = [&](int stack, int slice) { return static_cast<uint32_t>(stack * (slices + 1) + slice); };
    const auto addTriangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3& pa = sphere.positions[a];
        const glm::vec3& pb = sphere.positions[b];
        const glm::vec3& pc = sphere.positions[c];
        const glm::vec3 area = glm::cross(pb - pa, pc - pa);
        if (glm::length(area) < 1e-6f) {
            return;  // collapsed at a pole
        }
        // Outwards means the winding's normal points away from the centre.
        if (glm::dot(area, pa + pb + pc) > 0.0f) {
            sphere.indices.insert(sphere.indices.end(), {a, b, c});
        } else {
            sphere.indices.insert(sphere.indices.end(), {a, c, b});
        }
    };
    for (int stack = 0; stack < stacks; ++stack) {
        for (int slice = 0; slice < slices; ++slice) {
            addTriangle(vertex(stack, slice), vertex(stack + 1, slice), vertex(stack + 1, slice + 1));
            addTriangle(vertex(stack, slice), vertex(stack + 1, slice + 1), vertex(stack, slice + 1));
        }
    }
    return sphere;
}

/// A square of side `side` across the view at depth `z` (negative), centred on x = `centreX`,
/// y = 0, facing the camera or turned away from it.
GeometryData squareAcrossTheView(float centreX, float z, float side, bool facingTheCamera) {
    const glm::vec3 corner(centreX - side / 2.0f, -side / 2.0f, z);
    const glm::vec3 alongX(side, 0.0f, 0.0f);
    const glm::vec3 alongY(0.0f, side, 0.0f);
    // The same corners either way round: counter-clockwise about +z (towards the camera) or -z.
    return facingTheCamera ? quadGeometry(corner, alongX, alongY, {0, 0}, {0, 0})
                           : quadGeometry(corner, alongY, alongX, {0, 0}, {0, 0});
}

float srgbToLinear(float encoded) {
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

/// The sum over the channels of how far `a` is from `b`.
float distance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.r + d.g + d.b;
}

struct ScenePass {
    const char* name;
    float renderScale;  ///< below 1 the scene is drawn into its own target, through another pass
};

void PrintTo(const ScenePass& pass, std::ostream* out) { *out << pass.name; }

class GhostShipTest : public GameContextTest, public testing::WithParamInterface<ScenePass> {
protected:
    void SetUp() override {
        renderScale = GetParam().renderScale;
        GameContextTest::SetUp();
        ASSERT_EQ(context->sceneScaled(), renderScale < 1.0f) << "the case draws through the other render pass";
        ghost = std::make_unique<GhostShip>(context.get());
        frame = std::make_unique<OffscreenFrame>(*context, static_cast<uint32_t>(width),
                                                 static_cast<uint32_t>(height));
        viewProjection = vornPerspectiveProjection(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                         glm::lookAt(kEye, glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        sphere = upload(sphereGeometry(48, 24));

        primitivesQuery = createStatisticsQuery(context->physicalDevice, context->device,
                                                VK_QUERY_PIPELINE_STATISTIC_INPUT_ASSEMBLY_PRIMITIVES_BIT);
        ASSERT_NE(primitivesQuery, VK_NULL_HANDLE);
    }

    void TearDown() override {
        if (context) {
            vkDeviceWaitIdle(context->device);
        }
        for (const GpuGeometry& mesh : meshes) destroyGpuGeometry(mesh);
        if (primitivesQuery != VK_NULL_HANDLE) {
            vkDestroyQueryPool(context->device, primitivesQuery, nullptr);
        }
        frame.reset();
        ghost.reset();
        GameContextTest::TearDown();
    }

    /// The mesh in GPU buffers, destroyed with the fixture.
    GpuGeometry upload(const GeometryData& geometry) {
        meshes.push_back(createAndUploadIntoGpuMemory(geometry));
        return meshes.back();
    }

    /// Begins the frame over the grey background (depth 1), records `draw` and returns the pixels;
    /// the triangles that `draw` fed to the pipeline go into `assembledTriangles`.
    template <typename Draw>
    std::vector<uint8_t> drawOverBackground(Draw&& draw) {
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            vkCmdResetQueryPool(commandBuffer, primitivesQuery, 0, 1);
            frame->begin(commandBuffer);
            VkClearAttachment background{};
            background.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            background.colorAttachment = 0;
            background.clearValue.color = {{kBackground.r, kBackground.g, kBackground.b, 1.0f}};
            const VkClearRect all{{{0, 0}, {frame->width, frame->height}}, 0, 1};
            vkCmdClearAttachments(commandBuffer, 1, &background, 1, &all);
            vkCmdBeginQuery(commandBuffer, primitivesQuery, 0, 0);
            draw(commandBuffer);
            vkCmdEndQuery(commandBuffer, primitivesQuery, 0);
            frame->endAndCopy(commandBuffer);
        });
        expectSuccess(vkGetQueryPoolResults(context->device, primitivesQuery, 0, 1, sizeof(assembledTriangles),
                                            &assembledTriangles, sizeof(assembledTriangles),
                                            VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT),
                      "vkGetQueryPoolResults");
        return frame->pixels();
    }

    /// The ghost of `mesh` moved by `offset`, over the whole frame unless a viewport is given.
    void recordGhost(VkCommandBuffer commandBuffer, const GpuGeometry& mesh, glm::vec3 offset, float opacity,
                     VkExtent2D drawn = {0, 0}) const {
        if (drawn.width == 0) {
            drawn = {frame->width, frame->height};
        }
        const VkViewport viewport{0.0f, 0.0f, static_cast<float>(drawn.width), static_cast<float>(drawn.height),
                                  0.0f, 1.0f};
        const VkRect2D scissor{{0, 0}, drawn};
        // As the scene's pass sets them for the scene's extent.
        vkCmdSetViewport(commandBuffer, 0, 1, &viewport);
        vkCmdSetScissor(commandBuffer, 0, 1, &scissor);
        ghost->record(commandBuffer, mesh, glm::translate(glm::mat4(1.0f), offset), viewProjection, kEye, opacity);
    }

    /// Writes the depth of the world point `depthOf` over the columns from `left` to `right`, as
    /// an opaque surface drawn there before the ghost would.
    void writeDepth(VkCommandBuffer commandBuffer, glm::vec3 depthOf, uint32_t left, uint32_t right) const {
        const glm::vec4 clip = viewProjection * glm::vec4(depthOf, 1.0f);
        VkClearAttachment depth{};
        depth.aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
        depth.clearValue.depthStencil = {clip.z / clip.w, 0};
        const VkClearRect columns{{{static_cast<int32_t>(left), 0}, {right - left, frame->height}}, 0, 1};
        vkCmdClearAttachments(commandBuffer, 1, &depth, 1, &columns);
    }

    /// The pixel where the world point lands, over the whole frame.
    glm::ivec2 pixelOf(glm::vec3 world) const {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(frame->width)),
                static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(frame->height))};
    }

    /// The linear colour of a pixel, whatever the order and encoding of the frame's channels.
    glm::vec3 colorAt(const std::vector<uint8_t>& pixels, glm::ivec2 at) const {
        const size_t index = (static_cast<size_t>(at.y) * frame->width + static_cast<size_t>(at.x)) * 4;
        glm::vec3 color(pixels[index] / 255.0f, pixels[index + 1] / 255.0f, pixels[index + 2] / 255.0f);
        const VkFormat format = frame->colorFormat;
        if (format == VK_FORMAT_B8G8R8A8_SRGB || format == VK_FORMAT_B8G8R8A8_UNORM) {
            std::swap(color.r, color.b);
        }
        if (format == VK_FORMAT_B8G8R8A8_SRGB || format == VK_FORMAT_R8G8B8A8_SRGB) {
            color = {srgbToLinear(color.r), srgbToLinear(color.g), srgbToLinear(color.b)};
        }
        return color;
    }

    /// How many pixels differ from the background by more than 8-bit rounding, outside `inside`.
    int changedPixels(const std::vector<uint8_t>& pixels, VkRect2D inside = {{0, 0}, {0, 0}}) const {
        int changed = 0;
        for (uint32_t y = 0; y < frame->height; ++y) {
            for (uint32_t x = 0; x < frame->width; ++x) {
                const bool excluded = x < inside.extent.width && y < inside.extent.height;
                const glm::ivec2 at(static_cast<int>(x), static_cast<int>(y));
                changed += !excluded && distance(colorAt(pixels, at), kBackground) > 0.02f ? 1 : 0;
            }
        }
        return changed;
    }

    std::unique_ptr<GhostShip> ghost;
    std::unique_ptr<OffscreenFrame> frame;
    glm::mat4 viewProjection{1.0f};
    std::vector<GpuGeometry> meshes;
    GpuGeometry sphere;
    VkQueryPool primitivesQuery = VK_NULL_HANDLE;
    uint64_t assembledTriangles = 0;
};

TEST_P(GhostShipTest, TintsWhatLiesBehindCoolWithABrighterOutline) {
    const glm::vec3 centre(0.0f, 0.0f, -3.0f);
    const std::vector<uint8_t> full = drawOverBackground(
        [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, sphere, centre, 1.0f); });
    const std::vector<uint8_t> half = drawOverBackground(
        [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, sphere, centre, 0.5f); });

    // The middle of the sphere faces the camera; 0.8 of its radius across the view it turns away.
    const glm::ivec2 middle = pixelOf(centre + glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::ivec2 outline = pixelOf(centre + glm::vec3(0.8f, 0.0f, 0.6f));
    const glm::vec3 faceOn = colorAt(full, middle);
    const glm::vec3 faceOnHalf = colorAt(half, middle);
    const glm::vec3 ghostColor = ghost->color;
    const float margin = 0.01f;  // well above 8-bit rounding
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const float low = std::min(kBackground[channel], ghostColor[channel]);
        const float high = std::max(kBackground[channel], ghostColor[channel]);
        EXPECT_GT(faceOn[channel], low + margin) << "between the background and the ghost's colour";
        EXPECT_LT(faceOn[channel], high - margin) << "between the background and the ghost's colour";
        const float towardsGhost = ghostColor[channel] > kBackground[channel] ? 1.0f : -1.0f;
        EXPECT_GT((faceOnHalf[channel] - kBackground[channel]) * towardsGhost, margin)
            << "half the opacity still tints";
        EXPECT_GT((faceOn[channel] - faceOnHalf[channel]) * towardsGhost, margin)
            << "full opacity tints more than half";
    }
    EXPECT_GT(faceOn.b, faceOn.r + 0.1f) << "cool: blue over red";
    EXPECT_GT(faceOn.g, faceOn.r + 0.05f) << "cool: green over red";

    const glm::vec3 edge = colorAt(full, outline);
    EXPECT_GT(distance(edge, kBackground), distance(faceOn, kBackground) + 0.1f)
        << "the outline stands out more than the face-on middle";
    EXPECT_GT(edge.b, edge.r + 0.1f) << "the outline is cool too";
}

TEST_P(GhostShipTest, LeavesThePictureUntouchedWhenInvisibleOrTurnedAway) {
    const glm::vec3 noOffset(0.0f);
    const GpuGeometry facing = upload(squareAcrossTheView(0.0f, -3.0f, 2.0f, true));
    const GpuGeometry turnedAway = upload(squareAcrossTheView(0.0f, -3.0f, 2.0f, false));
    const std::vector<uint8_t> drawn = drawOverBackground(
        [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, facing, noOffset, 1.0f); });
    ASSERT_GT(changedPixels(drawn), 1000) << "the square facing the camera is drawn";
    EXPECT_EQ(assembledTriangles, 2u) << "the square's two triangles, drawn once";

    // An invisible ghost is not drawn at all; a surface turned away is culled.
    struct Case {
        const char* name;
        const GpuGeometry* mesh;
        float opacity;
        uint64_t triangles;
    };
    const Case cases[] = {
        {"opacity 0", &facing, 0.0f, 0},
        {"opacity below 0", &facing, -0.5f, 0},
        {"opacity not a number", &facing, std::numeric_limits<float>::quiet_NaN(), 0},
        {"the same square turned away from the camera", &turnedAway, 1.0f, 2},
    };
    for (const Case& each : cases) {
        const std::vector<uint8_t> pixels = drawOverBackground(
            [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, *each.mesh, noOffset, each.opacity); });
        EXPECT_EQ(changedPixels(pixels), 0) << each.name;
        EXPECT_EQ(assembledTriangles, each.triangles) << each.name;
    }
}

TEST_P(GhostShipTest, IsHiddenByNearerSurfacesAndHidesNothingBehindIt) {
    const glm::vec3 noOffset(0.0f);
    const uint32_t middle = frame->width / 2;
    {
        SCOPED_TRACE("a surface nearer than the ghost hides it, a farther one does not");
        const GpuGeometry square = upload(squareAcrossTheView(0.0f, -4.0f, 3.0f, true));
        const std::vector<uint8_t> pixels = drawOverBackground([&](VkCommandBuffer commandBuffer) {
            writeDepth(commandBuffer, {0.0f, 0.0f, -2.0f}, 0, middle);
            writeDepth(commandBuffer, {0.0f, 0.0f, -6.0f}, middle, frame->width);
            recordGhost(commandBuffer, square, noOffset, 1.0f);
        });
        EXPECT_LT(distance(colorAt(pixels, pixelOf({-1.0f, 0.0f, -4.0f})), kBackground), 0.02f)
            << "behind the nearer surface";
        EXPECT_GT(distance(colorAt(pixels, pixelOf({1.0f, 0.0f, -4.0f})), kBackground), 0.1f)
            << "in front of the farther surface";
    }
    {
        SCOPED_TRACE("a ghost drawn after the first, further back, shows through the first");
        const GpuGeometry front = upload(squareAcrossTheView(-0.5f, -3.0f, 2.0f, true));
        const GpuGeometry back = upload(squareAcrossTheView(0.5f, -5.0f, 4.0f, true));
        const std::vector<uint8_t> frontAlone = drawOverBackground(
            [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, front, noOffset, 1.0f); });
        const std::vector<uint8_t> both = drawOverBackground([&](VkCommandBuffer commandBuffer) {
            recordGhost(commandBuffer, front, noOffset, 1.0f);
            recordGhost(commandBuffer, back, noOffset, 1.0f);
        });
        const glm::ivec2 overlap = pixelOf({0.0f, 0.0f, -3.0f});
        EXPECT_GT(distance(colorAt(both, overlap), kBackground),
                  distance(colorAt(frontAlone, overlap), kBackground) + 0.05f)
            << "the one behind tints the pixel further";
    }
}

TEST_P(GhostShipTest, DrawsIntoTheViewportAndScissorItIsGiven) {
    // The top-left quarter, as a scene drawn at half its largest size uses its targets.
    const VkExtent2D quarter{frame->width / 2, frame->height / 2};
    const glm::vec3 centre(0.0f, 0.0f, -3.0f);
    const std::vector<uint8_t> pixels = drawOverBackground(
        [&](VkCommandBuffer commandBuffer) { recordGhost(commandBuffer, sphere, centre, 1.0f, quarter); });
    const glm::ivec2 quarterMiddle(static_cast<int>(quarter.width / 2), static_cast<int>(quarter.height / 2));
    EXPECT_GT(distance(colorAt(pixels, quarterMiddle), kBackground), 0.1f) << "the ghost in the quarter's middle";
    EXPECT_EQ(changedPixels(pixels, {{0, 0}, quarter}), 0) << "nothing outside the quarter";
}

INSTANTIATE_TEST_SUITE_P(BothScenePasses, GhostShipTest,
                         testing::Values(ScenePass{"WindowPass", 1.0f}, ScenePass{"ScaledScenePass", 0.5f}),
                         [](const testing::TestParamInfo<ScenePass>& info) { return info.param.name; });

}  // namespace
}  // namespace vorn::test
