// The shadow map as the frame loop fills it: a quad floating above a plane leaves its own depth
// where it hides the plane from the light, and the plane's depth everywhere else. The map cannot
// be copied (it is only an attachment and sampled), so a compute pass samples it through the
// pass's own sampler, as the main pass does.
#include "EntityTestScene.h"
#include "GameContextFixture.h"
#include "vulkan/EntityGpuResources.h"
#include "passes/ShadowMapping.h"
#include "Utils.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

// Writes, for every probe, the map's depth at the probe's texture coordinate into its z.
const char* const kProbeShader = R"(#version 450
layout(local_size_x = 1) in;
layout(set = 0, binding = 0) uniform sampler2D shadowMap;
layout(set = 0, binding = 1) buffer Probes { vec4 probes[]; };
void main() {
    uint index = gl_GlobalInvocationID.x;
    ivec2 texel = ivec2(probes[index].xy * vec2(textureSize(shadowMap, 0)));
    probes[index].z = texelFetch(shadowMap, texel, 0).r;
}
)";

/// A compute pipeline that reads the shadow map at a list of texture coordinates.
class ShadowMapProbe {
public:
    explicit ShadowMapProbe(VulkanContext& context) : device(context.device) {
        const VkDescriptorSetLayoutBinding bindings[] = {
            {0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_COMPUTE_BIT, nullptr},
            {1, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1, VK_SHADER_STAGE_COMPUTE_BIT, nullptr}};
        VkDescriptorSetLayoutCreateInfo layoutInfo{};
        layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
        layoutInfo.bindingCount = 2;
        layoutInfo.pBindings = bindings;
        expectSuccess(vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &setLayout), "set layout");

        VkPipelineLayoutCreateInfo pipelineLayoutInfo{};
        pipelineLayoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
        pipelineLayoutInfo.setLayoutCount = 1;
        pipelineLayoutInfo.pSetLayouts = &setLayout;
        expectSuccess(vkCreatePipelineLayout(device, &pipelineLayoutInfo, nullptr, &pipelineLayout), "layout");

        const std::vector<uint32_t> code = vornCompileGlslToSpirv(kProbeShader, "probe", GLSLANG_STAGE_COMPUTE);
        VkShaderModuleCreateInfo moduleInfo{};
        moduleInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
        moduleInfo.codeSize = code.size() * sizeof(uint32_t);
        moduleInfo.pCode = code.data();
        VkShaderModule module = VK_NULL_HANDLE;
        expectSuccess(vkCreateShaderModule(device, &moduleInfo, nullptr, &module), "shader module");
        VkComputePipelineCreateInfo pipelineInfo{};
        pipelineInfo.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
        pipelineInfo.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
        pipelineInfo.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
        pipelineInfo.stage.module = module;
        pipelineInfo.stage.pName = "main";
        pipelineInfo.layout = pipelineLayout;
        expectSuccess(vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, &pipeline),
                      "compute pipeline");
        vkDestroyShaderModule(device, module, nullptr);

        const VkDescriptorPoolSize sizes[] = {{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1},
                                              {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1}};
        VkDescriptorPoolCreateInfo poolInfo{};
        poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        poolInfo.maxSets = 1;
        poolInfo.poolSizeCount = 2;
        poolInfo.pPoolSizes = sizes;
        expectSuccess(vkCreateDescriptorPool(device, &poolInfo, nullptr, &pool), "descriptor pool");
        VkDescriptorSetAllocateInfo allocateInfo{};
        allocateInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        allocateInfo.descriptorPool = pool;
        allocateInfo.descriptorSetCount = 1;
        allocateInfo.pSetLayouts = &setLayout;
        expectSuccess(vkAllocateDescriptorSets(device, &allocateInfo, &set), "descriptor set");
    }

    ~ShadowMapProbe() {
        vkDestroyDescriptorPool(device, pool, nullptr);
        vkDestroyPipeline(device, pipeline, nullptr);
        vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
        vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
    }

    /// Records the reads of `probes` (a storage buffer of vec4: uv in xy, the depth lands in z).
    void record(VkCommandBuffer commandBuffer, const VkDescriptorImageInfo& shadowMap, const DeviceBuffer& probes,
                uint32_t count) {
        VkWriteDescriptorSet writes[2]{};
        writes[0].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[0].dstSet = set;
        writes[0].dstBinding = 0;
        writes[0].descriptorCount = 1;
        writes[0].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        writes[0].pImageInfo = &shadowMap;
        writes[1] = writes[0];
        writes[1].dstBinding = 1;
        writes[1].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        writes[1].pImageInfo = nullptr;
        writes[1].pBufferInfo = &probes.descriptor;
        vkUpdateDescriptorSets(device, 2, writes, 0, nullptr);

        // The depth writes of the shadow pass before the reads; the reads before the host looks.
        VkMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT;
        vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT,
                             VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_COMPUTE, pipelineLayout, 0, 1, &set, 0,
                                nullptr);
        vkCmdDispatch(commandBuffer, count, 1, 1);
        barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1,
                             &barrier, 0, nullptr, 0, nullptr);
    }

private:
    VkDevice device;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipeline pipeline = VK_NULL_HANDLE;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
};

/// A world point and which surface the light sees first along its ray.
struct Probe {
    std::string what;
    glm::vec3 expectedSurfacePoint;  ///< the nearest point to the light on the probe's ray
};

using ShadowMappingTest = GameContextTest;

TEST_F(ShadowMappingTest, LightMatrixIsZeroUntilTheFirstUpdate) {
    ShadowMapping shadow(context.get());
    EXPECT_EQ(shadow.lightMatrix, glm::mat4(0.0f));
    EXPECT_EQ(shadow.shadowMapDescriptor.imageLayout, VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL);
    // Twice as wide as tall along the course (lavapipe allows 16384 texels).
    EXPECT_EQ(shadow.offscreenPass.width, 4096);
    EXPECT_EQ(shadow.offscreenPass.height, 2048);
}

TEST_F(ShadowMappingTest, QuadAbovePlaneLeavesItsDepthInsideItsFootprintOnly) {
    ShadowMapping shadow(context.get());
    const glm::vec3 lightDirection = context->lightUniforms.lightDirection();
    shadow.updateLight(lightDirection, glm::vec3(0.0f));
    context->lightUniforms.setLightMatrix(shadow.lightMatrix, *context);
    glm::mat4 uploaded;
    std::memcpy(&uploaded, shadow.lightUniformBuffer.mapped, sizeof(uploaded));
    EXPECT_EQ(uploaded, shadow.lightMatrix);

    // The quad hangs on the light's axis 35 units from the light: close enough that a -1..1 depth
    // projection would clip it away. Its shadow covers the plane 4 units around the origin.
    const glm::vec3 quadCentre = -lightDirection * 15.0f;
    const GeometryData planeData = quadGeometry({-40, 0, 40}, {80, 0, 0}, {0, 0, -80}, {0, 0}, {1, 1});
    const GeometryData quadData =
        quadGeometry(quadCentre + glm::vec3(-4, 0, 4), {8, 0, 0}, {0, 0, -8}, {0, 0}, {1, 1});
    const GpuGeometry plane = createAndUploadIntoGpuMemory(planeData);
    const GpuGeometry quad = createAndUploadIntoGpuMemory(quadData);
    EntityGpuResources resources(context.get());
    // The shadow shader reads bindings 0 and 1 only, and the layer checks just those; lavapipe
    // still needs every binding of a bound set written.
    writeUniformBindings(*context, resources, identityEntityUniforms(glm::mat4(1.0f), glm::vec3(0.0f)));
    EntityMaps maps(*context);
    writeImageBindings(*context, resources.mainSet, maps, shadow);

    const std::vector<Probe> probes = {
        {"quad centre", quadCentre},
        {"quad near a corner", quadCentre + glm::vec3(3, 0, 3)},
        {"quad near the opposite corner", quadCentre + glm::vec3(-3, 0, -3)},
        {"plane in +x of the shadow", {12, 0, 0}},
        {"plane in -x of the shadow", {-12, 0, 0}},
        {"plane nearer the light", {0, 0, 12}},
        {"plane farther from the light", {0, 0, -12}},
    };
    std::vector<glm::vec4> probeData;
    std::vector<glm::vec3> expectedNdc;
    for (const Probe& probe : probes) {
        const glm::vec4 clip = shadow.lightMatrix * glm::vec4(probe.expectedSurfacePoint, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        expectedNdc.push_back(ndc);
        probeData.emplace_back(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -1.0f, 0.0f);
    }
    DeviceBuffer probeBuffer;
    context->createBuffer(VK_BUFFER_USAGE_STORAGE_BUFFER_BIT,
                          VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &probeBuffer,
                          probeData.size() * sizeof(glm::vec4), probeData.data());
    ShadowMapProbe probe(*context);

    submitAndWait([&](VkCommandBuffer commandBuffer) {
        recordShadowPass(commandBuffer, shadow, resources.mainSet, {&plane, &quad});
        probe.record(commandBuffer, shadow.shadowMapDescriptor, probeBuffer, static_cast<uint32_t>(probes.size()));
    });

    probeBuffer.map();
    std::memcpy(probeData.data(), probeBuffer.mapped, probeData.size() * sizeof(glm::vec4));
    probeBuffer.unmap();
    const float quadDepth = expectedNdc[0].z;
    const float planeDepthBehindQuad = [&] {
        // The plane point on the light's axis, hidden by the quad.
        const glm::vec4 clip = shadow.lightMatrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        return clip.z / clip.w;
    }();
    ASSERT_GT(planeDepthBehindQuad - quadDepth, 0.05f) << "the scene does not separate quad and plane";
    EXPECT_GT(quadDepth, 0.0f);
    for (size_t index = 0; index < probes.size(); ++index) {
        SCOPED_TRACE(probes[index].what);
        EXPECT_NEAR(probeData[index].z, expectedNdc[index].z, 2e-3f);
    }

    probeBuffer.destroy();
    destroyGpuGeometry(quad);
    destroyGpuGeometry(plane);
}

/// A plane that never moves and a quad above it that does, drawn by the shadow pass of whole
/// frames; the map is read back at a grid of texels.
class StillCasterShadowTest : public ShadowMappingTest {
protected:
    void SetUp() override {
        ShadowMappingTest::SetUp();
        lightDirection = context->lightUniforms.lightDirection();
        plane = createAndUploadIntoGpuMemory(quadGeometry({-40, 0, 40}, {80, 0, 0}, {0, 0, -80}, {0, 0}, {1, 1}));
        for (float x : {-6.0f, 6.0f}) {
            const glm::vec3 centre = -lightDirection * 15.0f + glm::vec3(x, 0.0f, 0.0f);
            quads.push_back(createAndUploadIntoGpuMemory(
                quadGeometry(centre + glm::vec3(-4, 0, 4), {8, 0, 0}, {0, 0, -8}, {0, 0}, {1, 1})));
        }
        resources = std::make_unique<EntityGpuResources>(context.get());
        writeUniformBindings(*context, *resources, identityEntityUniforms(glm::mat4(1.0f), glm::vec3(0.0f)));
        maps = std::make_unique<EntityMaps>(*context);
        for (int v = 0; v < kGrid; ++v) {
            for (int u = 0; u < kGrid; ++u) {
                grid.emplace_back((u + 0.5f) / kGrid, (v + 0.5f) / kGrid, -1.0f, 0.0f);
            }
        }
        context->createBuffer(VK_BUFFER_USAGE_STORAGE_BUFFER_BIT,
                              VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &probes,
                              grid.size() * sizeof(glm::vec4), grid.data());
    }

    void TearDown() override {
        probes.destroy();
        maps.reset();
        resources.reset();
        for (const GpuGeometry& quad : quads) {
            destroyGpuGeometry(quad);
        }
        destroyGpuGeometry(plane);
        ShadowMappingTest::TearDown();
    }

    struct Frame {
        ShadowPassPlan plan;
        std::vector<float> depths;  ///< the map at the grid's texels
    };

    /// One frame's shadow pass with the quad at place `quad` (0 or 1), read back.
    Frame drawFrame(ShadowMapping& shadow, size_t quad) {
        return drawCasters(shadow, glm::vec3(0.0f), {&plane}, {&quads[quad]}, 1);
    }

    /// One frame's shadow pass with the camera's focus at `focus`, read back.
    Frame drawCasters(ShadowMapping& shadow, glm::vec3 focus, const std::vector<const GpuGeometry*>& still,
                      const std::vector<const GpuGeometry*>& moving, uint64_t sceneGeneration) {
        shadow.updateLight(lightDirection, focus);
        context->lightUniforms.setLightMatrix(shadow.lightMatrix, *context);  // what the shadow shader reads
        writeImageBindings(*context, resources->mainSet, *maps, shadow);
        ShadowMapProbe probe(*context);
        Frame frame{};
        submitAndWait([&](VkCommandBuffer commandBuffer) {
            frame.plan = shadow.recordPass(commandBuffer, sceneGeneration, [&](ShadowCasters casters) {
                for (const GpuGeometry* caster : casters == ShadowCasters::Still    ? still
                                                 : casters == ShadowCasters::Moving ? moving
                                                                                    : allOf(still, moving)) {
                    drawGpuGeometry(shadow.shadowPipeline, shadow.shadowPipelineLayout, *caster, resources->mainSet,
                                    1, commandBuffer);
                }
            });
            probe.record(commandBuffer, shadow.shadowMapDescriptor, probes, static_cast<uint32_t>(grid.size()));
        });
        std::vector<glm::vec4> read(grid.size());
        probes.map();
        std::memcpy(read.data(), probes.mapped, read.size() * sizeof(glm::vec4));
        probes.unmap();
        for (const glm::vec4& texel : read) {
            frame.depths.push_back(texel.z);
        }
        return frame;
    }

    static std::vector<const GpuGeometry*> allOf(std::vector<const GpuGeometry*> still,
                                                 const std::vector<const GpuGeometry*>& moving) {
        still.insert(still.end(), moving.begin(), moving.end());
        return still;
    }

    /// How many grid texels differ by more than `tolerance`.
    static size_t texelsApart(const Frame& one, const Frame& other, float tolerance) {
        size_t apart = 0;
        for (size_t index = 0; index < one.depths.size(); ++index) {
            apart += std::abs(one.depths[index] - other.depths[index]) > tolerance;
        }
        return apart;
    }

    static constexpr int kGrid = 48;
    glm::vec3 lightDirection{};
    GpuGeometry plane{};
    std::vector<GpuGeometry> quads;
    std::unique_ptr<EntityGpuResources> resources;
    std::unique_ptr<EntityMaps> maps;
    std::vector<glm::vec4> grid;
    DeviceBuffer probes;
};

TEST_F(StillCasterShadowTest, KeptDepthGivesTheSameMapAsDrawingEverything) {
    std::vector<Frame> frames;
    {
        ShadowMapping shadow(context.get(), 512);
        frames.push_back(drawFrame(shadow, 0));
        frames.push_back(drawFrame(shadow, 0));
        frames.push_back(drawFrame(shadow, 1));  // the quad moved; the light and the plane did not
    }
    // A whole draw: the scene changed on the frame before as well.
    ShadowMapping fresh(context.get(), 512);
    drawCasters(fresh, glm::vec3(0.0f), {&plane}, {&quads[1]}, 0);
    const Frame reference = drawCasters(fresh, glm::vec3(0.0f), {&plane}, {&quads[1]}, 1);

    EXPECT_EQ(frames[0].plan, ShadowPassPlan::KeepStillThenCopy);
    EXPECT_EQ(frames[1].plan, ShadowPassPlan::CopyKept);
    EXPECT_EQ(frames[2].plan, ShadowPassPlan::CopyKept);
    EXPECT_EQ(reference.plan, ShadowPassPlan::DrawAll);
    EXPECT_EQ(frames[1].depths, frames[0].depths) << "copying the kept plane changed the map";
    EXPECT_EQ(frames[2].depths, reference.depths) << "the map from the kept plane differs from a whole draw";
    // The quad really moved on the map (a kept quad would leave both places covered).
    EXPECT_GT(texelsApart(frames[2], frames[0], 0.0f), grid.size() / 50)
        << "the quad's two places cover different texels";
}

/// A station floor along the course with pillars standing on it, and a ship flying over it: the
/// camera's focus moves down the course and the light follows it in jumps.
class CourseShadowTest : public StillCasterShadowTest {
protected:
    void SetUp() override {
        StillCasterShadowTest::SetUp();
        station.push_back(
            createAndUploadIntoGpuMemory(quadGeometry({-70, 0, 40}, {230, 0, 0}, {0, 0, -80}, {0, 0}, {1, 1})));
        for (float x = -50.0f; x <= 140.0f; x += 15.0f) {
            station.push_back(createAndUploadIntoGpuMemory(
                quadGeometry({x, 6.0f, 3.0f + x * 0.05f}, {5, 0, 0}, {0, 0, -7}, {0, 0}, {1, 1})));
        }
    }

    void TearDown() override {
        for (const GpuGeometry& part : station) {
            destroyGpuGeometry(part);
        }
        for (const GpuGeometry& ship : ships) {
            destroyGpuGeometry(ship);
        }
        StillCasterShadowTest::TearDown();
    }

    /// A ship-sized quad 12 above the floor at `x`.
    const GpuGeometry* shipAt(float x) {
        ships.push_back(createAndUploadIntoGpuMemory(
            quadGeometry({x - 2.0f, 12.0f, 2.0f}, {4, 0, 0}, {0, 0, -4}, {0, 0}, {1, 1})));
        return &ships.back();
    }

    std::vector<const GpuGeometry*> stationParts() const {
        std::vector<const GpuGeometry*> parts;
        for (const GpuGeometry& part : station) {
            parts.push_back(&part);
        }
        return parts;
    }

    std::vector<GpuGeometry> station;
    std::deque<GpuGeometry> ships;  // stable addresses
};

TEST_F(CourseShadowTest, KeptStationGivesTheSameMapAsDrawingEverythingAlongTheCourse) {
    ShadowMapping shadow(context.get(), 512);
    const std::vector<const GpuGeometry*> still = stationParts();
    std::vector<Frame> maps;
    // The start, the next stretch of the course (a jump: stretches are about 40.8 m long), and
    // far down the course (another).
    for (float focusX : {0.0f, 45.0f, 95.0f}) {
        SCOPED_TRACE("focus x " + std::to_string(focusX));
        const glm::vec3 focus(focusX, 0.0f, 0.0f);
        const Frame jump = drawCasters(shadow, focus, still, {shipAt(focusX - 3.0f)}, 1);
        EXPECT_EQ(jump.plan, ShadowPassPlan::KeepStillThenCopy) << "a jump keeps the station at once";
        // The ship flies on; the focus stays in the map's middle, so the light stands still.
        const glm::mat4 anchored = shadow.lightMatrix;
        const GpuGeometry* ship = shipAt(focusX + 4.0f);
        const Frame kept = drawCasters(shadow, focus + glm::vec3(5.0f, 0.0f, 0.0f), still, {ship}, 1);
        EXPECT_EQ(kept.plan, ShadowPassPlan::CopyKept);
        EXPECT_EQ(shadow.lightMatrix, anchored);

        // Everything drawn with the same light, from a map that kept nothing.
        ShadowMapping fresh(context.get(), 512);
        drawCasters(fresh, shadow.lightFocus, still, {ship}, 0);
        const Frame whole = drawCasters(fresh, shadow.lightFocus, still, {ship}, 1);
        ASSERT_EQ(whole.plan, ShadowPassPlan::DrawAll);
        ASSERT_EQ(fresh.lightMatrix, shadow.lightMatrix);
        EXPECT_EQ(texelsApart(kept, whole, 1e-6f), 0u) << "the kept station differs from a whole draw";
        EXPECT_GT(texelsApart(kept, jump, 0.0f), 0u) << "the ship moved on the map";
        maps.push_back(kept);
    }
    // The light followed: far down the course the map shows another part of the station.
    EXPECT_GT(texelsApart(maps.back(), maps.front(), 1e-6f), grid.size() / 20);
}

}  // namespace
}  // namespace vorn::test
