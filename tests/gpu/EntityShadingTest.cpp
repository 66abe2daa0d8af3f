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
#include "OffscreenFrame.h"
#include "vulkan/EntityGpuResources.h"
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

using EntityShadingTest = GameContextTest;

TEST_F(EntityShadingTest, LitShadowedAndNormalMappedSurfacesComeOutRight) {
    ShadowMapping shadow(context.get());
    const glm::vec3 lightDirection = context->lightUniforms.lightDirection();  // from above and +z
    shadow.updateLight(lightDirection, glm::vec3(0.0f));
    context->lightUniforms.setLightMatrix(shadow.lightMatrix, *context);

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
    const VkPipeline pipeline = context->entityPipeline(false, 0);  // filled, no culling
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
