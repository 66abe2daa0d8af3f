// The four tessellation pipelines on single triangles, drawn into a frame compatible with the main
// pass with a full entity set (the entity fragment shader reads all of it):
// - winding: each pipeline keeps the triangle's own winding, so it draws what the plain entity
//   pipeline with back-face culling draws and culls what that culls (a wrong vertex order in the
//   evaluation stage, easy to get under Vulkan's upper-left domain origin, culls the front faces);
// - subdivision: the primitives that reach the clipper per patch, counted by a pipeline-statistics
//   query, for PN triangles at every level the game offers and for the pass-through pair.
#include "EntityTestScene.h"
#include "GameContextFixture.h"
#include "OffscreenFrame.h"
#include "vulkan/EntityGpuResources.h"
#include "passes/ShadowMapping.h"
#include "passes/Tessellation.h"
#include "passes/TessellationLevel.h"
#include "vulkan/VORNHelper.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

class TessellationTest : public GameContextTest {
protected:
    void SetUp() override {
        GameContextTest::SetUp();
        shadow = std::make_unique<ShadowMapping>(context.get());
        shadow->updateLight(context->lightUniforms.lightDirection(), glm::vec3(0.0f));
        context->lightUniforms.setLightMatrix(shadow->lightMatrix, *context);
        tessellation = std::make_unique<Tessellation>(context.get(), shadow->lightUniformBuffer.descriptor,
                                                      shadow->shadowMapDescriptor);
        resources = std::make_unique<EntityGpuResources>(context.get());
        maps = std::make_unique<EntityMaps>(*context);
        // Clip space is world space here: the triangles lie at depth 0.5, seen from z = -1.
        record = identityEntityUniforms(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -1.0f));
        writeUniformBindings(*context, *resources, record);
        writeImageBindings(*context, resources->mainSet, *maps, *shadow);
        frame = std::make_unique<OffscreenFrame>(*context, static_cast<uint32_t>(width),
                                                 static_cast<uint32_t>(height));
        const std::array<glm::vec3, 3> corners = {glm::vec3(-0.6f, -0.6f, 0.5f), glm::vec3(0.6f, -0.6f, 0.5f),
                                                  glm::vec3(0.0f, 0.6f, 0.5f)};
        // Vulkan's framebuffer y points down: top left, bottom, top right is counter-clockwise.
        triangles[0] = createAndUploadIntoGpuMemory(triangle(corners[0], corners[2], corners[1]));
        triangles[1] = createAndUploadIntoGpuMemory(triangle(corners[0], corners[1], corners[2]));
    }

    void TearDown() override {
        for (const GpuGeometry& mesh : triangles) destroyGpuGeometry(mesh);
        frame.reset();
        maps.reset();
        resources.reset();
        tessellation.reset();
        shadow.reset();
        GameContextTest::TearDown();
    }

    /// One triangle with a flat normal towards the viewer, so a PN patch over it stays flat.
    static GeometryData triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        GeometryData mesh;
        mesh.positions = {a, b, c};
        mesh.normals.assign(3, glm::vec3(0.0f, 0.0f, -1.0f));
        mesh.texCoords = {EntityMaps::regionCorner(0), EntityMaps::regionCorner(0) + glm::vec2(0.05f, 0.0f),
                          EntityMaps::regionCorner(0) + glm::vec2(0.0f, 0.3f)};
        mesh.indices = {0, 1, 2};
        return mesh;
    }

    /// Records `draw` inside the frame (after the shadow pass that puts the shadow map into its
    /// sampled layout) and returns how many pixels are not the black clear colour.
    template <typename Draw>
    int drawnPixels(Draw&& draw) {
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            recordShadowPass(commandBuffer, *shadow, resources->mainSet, {});
            frame->begin(commandBuffer);
            draw(commandBuffer);
            frame->endAndCopy(commandBuffer);
        });
        const std::vector<uint8_t> pixels = frame->pixels();
        int drawn = 0;
        for (size_t at = 0; at < pixels.size(); at += 4) {
            drawn += (pixels[at] | pixels[at + 1] | pixels[at + 2]) != 0 ? 1 : 0;
        }
        return drawn;
    }

    std::unique_ptr<ShadowMapping> shadow;
    std::unique_ptr<Tessellation> tessellation;
    std::unique_ptr<EntityGpuResources> resources;
    std::unique_ptr<EntityMaps> maps;
    std::unique_ptr<OffscreenFrame> frame;
    EntityUniforms record{};
    std::array<GpuGeometry, 2> triangles{};  ///< the same corners counter-clockwise, then clockwise
};

struct PipelineCase {
    const char* name;
    bool passthrough;
    bool wireframe;
};

class TessellationWindingTest : public TessellationTest, public testing::WithParamInterface<PipelineCase> {};

TEST_P(TessellationWindingTest, DrawsTheFrontFacingTriangleAndCullsTheBackFacingOne) {
    const PipelineCase& pipeline = GetParam();
    tessellation->updateUniforms(&record, 3);

    std::array<int, 2> reference{};
    std::array<int, 2> tessellated{};
    for (size_t order = 0; order < triangles.size(); ++order) {
        reference[order] = drawnPixels([&](VkCommandBuffer commandBuffer) {
            drawGpuGeometry(context->entityPipeline(false, 1), triangles[order], resources->mainSet, 1, commandBuffer);
        });
        tessellated[order] = drawnPixels([&](VkCommandBuffer commandBuffer) {
            tessellation->recordDraw(triangles[order], resources->mainSet, commandBuffer, pipeline.passthrough,
                                     pipeline.wireframe, 1);
        });
    }
    ASSERT_GT(reference[0], 0) << "the plain entity pipeline draws the counter-clockwise triangle";
    ASSERT_EQ(reference[1], 0) << "and culls the clockwise one";
    EXPECT_GT(tessellated[0], 0) << "counter-clockwise triangle culled: the evaluation stage reverses the winding";
    EXPECT_EQ(tessellated[1], 0) << "clockwise triangle drawn: the evaluation stage reverses the winding";
    if (pipeline.wireframe) {
        EXPECT_LT(tessellated[0] * 4, reference[0]) << "lines cover much less than the filled triangle";
    } else {
        EXPECT_NEAR(tessellated[0], reference[0], reference[0] / 50) << "the filled triangle covers the same area";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPipeline, TessellationWindingTest,
                         testing::Values(PipelineCase{"PnTriangles", false, false},
                                         PipelineCase{"PnTrianglesWireframe", false, true},
                                         PipelineCase{"Passthrough", true, false},
                                         PipelineCase{"PassthroughWireframe", true, true}),
                         [](const testing::TestParamInfo<PipelineCase>& info) { return info.param.name; });

struct SubdivisionCase {
    const char* name;
    bool passthrough;
    uint8_t level;
    uint64_t trianglesPerPatch;
};

void PrintTo(const SubdivisionCase& c, std::ostream* os) { *os << c.name; }

class TessellationSubdivisionTest : public TessellationTest, public testing::WithParamInterface<SubdivisionCase> {};

TEST_P(TessellationSubdivisionTest, GeneratesTheExpectedTrianglesPerPatch) {
    const SubdivisionCase& subdivision = GetParam();
    // Results come in the order of the bits: clipper primitives, then control-stage patches.
    const VkQueryPool pool = createStatisticsQuery(context->physicalDevice, context->device,
                                                   VK_QUERY_PIPELINE_STATISTIC_CLIPPING_INVOCATIONS_BIT |
                                                       VK_QUERY_PIPELINE_STATISTIC_TESSELLATION_CONTROL_SHADER_PATCHES_BIT);
    ASSERT_NE(pool, VK_NULL_HANDLE);

    tessellation->updateUniforms(&record, subdivision.level);
    submitAndWait([&](VkCommandBuffer commandBuffer) {
        vkCmdResetQueryPool(commandBuffer, pool, 0, 1);
        recordShadowPass(commandBuffer, *shadow, resources->mainSet, {});
        frame->begin(commandBuffer);
        vkCmdBeginQuery(commandBuffer, pool, 0, 0);
        tessellation->recordDraw(triangles[0], resources->mainSet, commandBuffer, subdivision.passthrough, false, 1);
        vkCmdEndQuery(commandBuffer, pool, 0);
        frame->endAndCopy(commandBuffer);
    });
    std::array<uint64_t, 2> counts{};
    expectSuccess(vkGetQueryPoolResults(context->device, pool, 0, 1, sizeof(counts), counts.data(), sizeof(counts),
                                        VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT),
                  "vkGetQueryPoolResults");
    vkDestroyQueryPool(context->device, pool, nullptr);

    ASSERT_EQ(counts[1], 1u) << "one triangle is one patch";
    EXPECT_EQ(counts[0], subdivision.trianglesPerPatch);
}

// Equal spacing at level n cuts each edge into n segments and fills concentric rings: the outer
// ring holds 3n + 3(n - 2) triangles around the same pattern at level n - 2, down to the single
// triangle of level 1 (odd: 1, 13, 37, 73) or to the centre point of level 0 (even: 6 at level 2).
// The shipped settings draw the scene at 0.6 of the window, where F6's level 3 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Levels, TessellationSubdivisionTest,
    testing::Values(SubdivisionCase{"PnTrianglesLevel1", false, 1, 1}, SubdivisionCase{"PnTrianglesLevel2", false, 2, 6},
                    SubdivisionCase{"PnTrianglesAtTheShippedRenderScale", false, tessellationLevelAtScale(3, 0.6f), 6},
                    SubdivisionCase{"PnTrianglesLevel3", false, 3, 13},
                    SubdivisionCase{"PnTrianglesLevel5", false, 5, 37}, SubdivisionCase{"PnTrianglesLevel7", false, 7, 73},
                    SubdivisionCase{"PassthroughLevel3", true, 3, 1}, SubdivisionCase{"PassthroughLevel7", true, 7, 1}),
    [](const testing::TestParamInfo<SubdivisionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vorn::test
