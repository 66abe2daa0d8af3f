// The entity shader's cheaper paths ([performance] sh_irradiance, analytic_brdf,
// hardware_shadow_compare, coarse_reflections), each through the game's own context and entity
// pipeline, compiled with its #define:
//  - a fixed scene lit by the game's own image-based lighting (its environment and generated maps)
//    and a real shadow map comes out within a stated SSIM and per-pixel error of the full shading;
//  - a scene made for each switch shows that the path really is another one: a map the full
//    shading reads is changed, and the switch's picture does not move (or the other way round).
// Each picture is drawn by a context of its own (the paths are chosen when the context starts),
// one after the other; validation messages of every context fail the test.
#include "EntityTestScene.h"
#include "GpuTestEnvironment.h"
#include "OffscreenFrame.h"
#include "Ssim.h"
#include "Utils.h"
#include "core/SphericalHarmonics.h"
#include "passes/CubeMaps.h"
#include "passes/IrradianceHarmonics.h"
#include "passes/ShadowMapping.h"
#include "passes/ShadowSampler.h"
#include "passes/Tessellation.h"
#include "vulkan/DeviceBuffer.h"
#include "vulkan/EntityGpuResources.h"
#include "vulkan/ImageLayout.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace vorn::test {
namespace {

constexpr uint32_t kSide = 256;

EntityShading only(bool EntityShading::*member) {
    EntityShading shading;
    shading.*member = true;
    return shading;
}

/// A sphere of `radius` at `centre`, its texture coordinate the same everywhere (`uv`): it reads one
/// texel of each map, and its normals take every direction.
GeometryData sphereGeometry(glm::vec3 centre, float radius, glm::vec2 uv) {
    GeometryData sphere;
    constexpr int kRings = 24;
    constexpr int kSegments = 48;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float theta = 3.14159265f * static_cast<float>(ring) / kRings;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float phi = 2.0f * 3.14159265f * static_cast<float>(segment) / kSegments;
            const glm::vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            sphere.positions.push_back(centre + normal * radius);
            sphere.normals.push_back(normal);
            sphere.texCoords.push_back(uv);
        }
    }
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const uint32_t first = static_cast<uint32_t>(ring * (kSegments + 1) + segment);
            const uint32_t below = first + kSegments + 1;
            sphere.indices.insert(sphere.indices.end(), {first, below, first + 1, first + 1, below, below + 1});
        }
    }
    return sphere;
}

/// A cube of `levels` mip levels from `size` texels down, each level one colour, in
/// shader-read-only layout.
DeviceImage mippedCube(VulkanContext& context, uint32_t size, const std::vector<glm::vec3>& levelColors) {
    const auto levels = static_cast<uint32_t>(levelColors.size());
    DeviceImage cube;
    VkImageCreateInfo imageInfo{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    imageInfo.flags = VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT;
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = VK_FORMAT_R16G16B16A16_SFLOAT;
    imageInfo.extent = {size, size, 1};
    imageInfo.mipLevels = levels;
    imageInfo.arrayLayers = 6;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = VK_IMAGE_TILING_OPTIMAL;
    imageInfo.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    expectSuccess(vkCreateImage(context.device, &imageInfo, nullptr, &cube.image), "vkCreateImage");
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(context.device, cube.image, &requirements);
    VkMemoryAllocateInfo allocateInfo{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocateInfo.allocationSize = requirements.size;
    allocateInfo.memoryTypeIndex = context.getMemoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    expectSuccess(vkAllocateMemory(context.device, &allocateInfo, nullptr, &cube.memory), "vkAllocateMemory");
    expectSuccess(vkBindImageMemory(context.device, cube.image, cube.memory, 0), "vkBindImageMemory");
    VkImageViewCreateInfo viewInfo{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    viewInfo.image = cube.image;
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_CUBE;
    viewInfo.format = imageInfo.format;
    viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, levels, 0, 6};
    expectSuccess(vkCreateImageView(context.device, &viewInfo, nullptr, &cube.view), "vkCreateImageView");

    std::vector<uint16_t> texels;
    std::vector<VkBufferImageCopy> copies;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t side = std::max(1u, size >> level);
        VkBufferImageCopy copy{};
        copy.bufferOffset = texels.size() * sizeof(uint16_t);
        copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 6};
        copy.imageExtent = {side, side, 1};
        copies.push_back(copy);
        const glm::vec3 color = levelColors[level];
        for (uint32_t texel = 0; texel < side * side * 6; ++texel) {
            texels.insert(texels.end(), {glm::packHalf1x16(color.r), glm::packHalf1x16(color.g),
                                         glm::packHalf1x16(color.b), glm::packHalf1x16(1.0f)});
        }
    }
    DeviceBuffer staging;
    context.createBuffer(VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                         VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &staging,
                         texels.size() * sizeof(uint16_t), texels.data());
    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, levels, 0, 6};
    setImageLayout(commands, cube.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, range,
                   VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
    vkCmdCopyBufferToImage(commands, staging.buffer, cube.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                           static_cast<uint32_t>(copies.size()), copies.data());
    setImageLayout(commands, cube.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                   range, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);
    staging.destroy();
    return cube;
}

/// A 1 x 1 cube (or an 8 x 8 one that can be read back) of one colour.
DeviceImage oneColorCube(VulkanContext& context, glm::vec3 color, uint32_t size = 1, VkImageUsageFlags extra = 0) {
    std::vector<float> texels;
    for (uint32_t texel = 0; texel < size * size * 6; ++texel) texels.insert(texels.end(), {color.r, color.g, color.b, 1});
    return createFilledTexture(context, size, size, 6, VK_FORMAT_R32G32B32A32_SFLOAT, texels.data(),
                               texels.size() * sizeof(float), extra);
}

/// The material maps of the scenes: 10 x 2 texels. Column c has roughness 0.05 + 0.1 c; row 0 is
/// a dielectric, row 1 a metal. The albedo's columns run through a few colours; the normal map is
/// flat and nothing glows, unless `glows`: then the odd columns emit their albedo's colour.
struct SceneMaps {
    explicit SceneMaps(VulkanContext& context, bool glows = false) : device(context.device) {
        const glm::vec3 colors[] = {{0.8f, 0.8f, 0.8f}, {0.9f, 0.3f, 0.2f}, {0.2f, 0.6f, 0.9f},
                                    {0.9f, 0.8f, 0.3f}, {0.4f, 0.9f, 0.4f}};
        std::vector<uint8_t> albedoTexels, normalTexels, materialTexels, emissionTexels;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 10; ++column) {
                const glm::vec3 color = colors[column % 5];
                albedoTexels.insert(albedoTexels.end(),
                                    {srgbByte(color.r), srgbByte(color.g), srgbByte(color.b), uint8_t{255}});
                normalTexels.insert(normalTexels.end(), {srgbByte(0.5f), srgbByte(0.5f), srgbByte(1.0f), uint8_t{255}});
                const float roughness = 0.05f + 0.1f * static_cast<float>(column);
                materialTexels.insert(materialTexels.end(),
                                      {srgbByte(static_cast<float>(row)), srgbByte(roughness), srgbByte(1.0f), uint8_t{255}});
                const glm::vec3 glow = glows && column % 2 == 1 ? color : glm::vec3(0.0f);
                emissionTexels.insert(emissionTexels.end(),
                                      {srgbByte(glow.r), srgbByte(glow.g), srgbByte(glow.b), uint8_t{255}});
            }
        }
        auto map = [&](const std::vector<uint8_t>& texels) {
            return createFilledTexture(context, 10, 2, 1, VK_FORMAT_R8G8B8A8_SRGB, texels.data(), texels.size());
        };
        albedo = map(albedoTexels);
        normal = map(normalTexels);
        material = map(materialTexels);
        emission = map(emissionTexels);
    }
    ~SceneMaps() {
        for (DeviceImage* image : {&albedo, &normal, &material, &emission}) destroyDeviceImage(device, *image);
    }
    SceneMaps(const SceneMaps&) = delete;
    SceneMaps& operator=(const SceneMaps&) = delete;

    /// The texture coordinate of column `column`, row `metal` (0 or 1), at the texel's centre.
    static glm::vec2 texel(int column, int metal) {
        return {(static_cast<float>(column) + 0.5f) / 10.0f, (static_cast<float>(metal) + 0.5f) / 2.0f};
    }

    VkDevice device;
    DeviceImage albedo, normal, material, emission;
};

/// What a scene is drawn with: the lighting maps (bindings 7 to 9) and the shadow map (10).
struct Lighting {
    VkImageView irradiance = VK_NULL_HANDLE;
    VkImageView prefiltered = VK_NULL_HANDLE;
    VkImageView brdf = VK_NULL_HANDLE;
    VkDescriptorImageInfo shadowMap{};
};

/// Draws `meshes` (identity model matrix) seen from `eye` towards `target` into a 256 x 256 frame
/// with the context's entity pipeline, after the shadow pass of the `casters` first meshes. With
/// `emission`, where the scene's pass writes the glow's emission, that attachment's pixels too.
std::vector<uint8_t> drawScene(VulkanContext& context, ShadowMapping& shadow, const SceneMaps& maps,
                               const Lighting& lighting, const std::vector<GpuGeometry>& meshes, size_t casters,
                               glm::vec3 eye, glm::vec3 target, std::vector<uint8_t>* emission = nullptr) {
    const glm::mat4 viewProjection = vornPerspectiveProjection(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
    EntityGpuResources resources(&context);
    writeUniformBindings(context, resources, identityEntityUniforms(viewProjection, eye));
    std::vector<VkDescriptorImageInfo> images;
    for (VkImageView view : {maps.albedo.view, maps.normal.view, maps.material.view, maps.emission.view,
                             lighting.irradiance, lighting.prefiltered, lighting.brdf}) {
        images.push_back({context.textureSampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
    }
    images.push_back(lighting.shadowMap);
    VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
    write.dstSet = resources.mainSet;
    write.dstBinding = 3;
    write.descriptorCount = static_cast<uint32_t>(images.size());
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = images.data();
    vkUpdateDescriptorSets(context.device, 1, &write, 0, nullptr);

    std::vector<const GpuGeometry*> shadowCasters;
    for (size_t index = 0; index < casters; ++index) shadowCasters.push_back(&meshes[index]);
    OffscreenFrame frame(context, kSide, kSide);
    const VkPipeline pipeline = context.entityPipeline(false, 0);
    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    recordShadowPass(commands, shadow, resources.mainSet, shadowCasters);
    frame.begin(commands);
    for (const GpuGeometry& mesh : meshes) drawGpuGeometry(pipeline, mesh, resources.mainSet, 1, commands);
    frame.endAndCopy(commands);
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);
    if (emission != nullptr && frame.hasEmission()) *emission = frame.emissionPixels();
    return frame.pixels();
}

/// The light from above and +z; the shadow map looking at the origin; the light uniforms uploaded.
void placeLight(VulkanContext& context, ShadowMapping& shadow) {
    shadow.updateLight(context.lightUniforms.lightDirection(), glm::vec3(0.0f));
    context.lightUniforms.setLightMatrix(shadow.lightMatrix, context);
}

struct Meshes {
    explicit Meshes(const std::vector<GeometryData>& data) {
        for (const GeometryData& mesh : data) gpu.push_back(createAndUploadIntoGpuMemory(mesh));
    }
    ~Meshes() {
        for (const GpuGeometry& mesh : gpu) destroyGpuGeometry(mesh);
    }
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;
    std::vector<GpuGeometry> gpu;
};

/// The largest difference of one colour channel between two pictures, and where it is.
struct Difference {
    int largest = 0;
    size_t at = 0;
};

Difference largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference difference;
    for (size_t index = 0; index < std::min(a.size(), b.size()); ++index) {
        if (index % 4 == 3) continue;
        const int d = std::abs(int{a[index]} - int{b[index]});
        if (d > difference.largest) difference = {d, index / 4};
    }
    return difference;
}

double ssimOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const int side = static_cast<int>(kSide);
    const std::optional<double> ssim = meanSsim(lumaOf(a.data(), side, side, 4), lumaOf(b.data(), side, side, 4), 0, side);
    return ssim.value_or(0.0);
}

/// Each picture from a context of its own, started with the given paths.
class ShadingSwitchesTest : public GpuTest {
protected:
    /// `renderScale` under 1: the scene is drawn in its own target, whose pass also writes the
    /// glow's emission.
    std::vector<uint8_t> drawWith(const EntityShading& shading,
                                  const std::function<std::vector<uint8_t>(VulkanContext&)>& draw,
                                  float renderScale = 1.0f) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(VORN_BUILD_DIR);
        std::vector<uint8_t> pixels;
        {
            TestWindow window(kSide, kSide);
            const SceneQuality quality{true, renderScale, false, shading};
            VulkanContext context(window.window, static_cast<int32_t>(kSide), static_cast<int32_t>(kSide), false, false,
                                  false, [quality](const VkPhysicalDeviceProperties&) { return quality; });
            const VkDebugUtilsMessengerEXT recorder = attachValidationRecorder(context.instance);
            pixels = draw(context);
            vkDeviceWaitIdle(context.device);
            detachValidationRecorder(context.instance, recorder);
        }
        std::filesystem::current_path(previous);
        return pixels;
    }
};

// ---------------------------------------------------------------------------------------------
// The game's lighting: each path within a stated distance of the full shading
// ---------------------------------------------------------------------------------------------

/// Five spheres of five roughnesses, dielectric and metal, over a ground plane that takes their
/// shadows, seen from above and in front, lit by the game's environment and its generated maps.
/// With `emission`, the odd columns of the maps glow and the emission the scene's pass writes is
/// kept there.
std::vector<uint8_t> drawLitScene(VulkanContext& context, std::vector<uint8_t>* emission = nullptr) {
    CubeMaps cubeMaps(&context);
    applyIrradianceSh(context, cubeMaps.irradianceCube);
    ShadowMapping shadow(&context);
    placeLight(context, shadow);
    SceneMaps maps(context, emission != nullptr);
    std::vector<GeometryData> data;
    const int columns[] = {1, 3, 5, 7, 9};  // roughness 0.15, 0.35, 0.55, 0.75, 0.95
    for (int index = 0; index < 5; ++index) {
        data.push_back(sphereGeometry({-8.0f + 4.0f * static_cast<float>(index), 2.5f, 0.0f}, 1.8f,
                                      SceneMaps::texel(columns[index], index % 2)));
    }
    // The ground: roughness 0.65, dielectric.
    data.push_back(quadGeometry({-30, 0, 30}, {60, 0, 0}, {0, 0, -60}, SceneMaps::texel(6, 0), {0, 0}));
    const Meshes meshes(data);
    Lighting lighting{cubeMaps.irradianceCube.texture().view, cubeMaps.preFilterCube.texture().view,
                      cubeMaps.brdfLut.texture().view, shadow.entityShadowMapDescriptor()};
    return drawScene(context, shadow, maps, lighting, meshes.gpu, 5, {0.0f, 9.0f, 13.0f}, {0.0f, 1.0f, -1.0f},
                     emission);
}

struct CloseCase {
    const char* name;
    bool EntityShading::*path;
    double minimumSsim;  ///< of the luma, over the whole picture, against the full shading
    int largestError;    ///< of any colour channel of any pixel, in 8-bit sRGB steps
    bool changesThePicture;  ///< false: the path may give the very same picture
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ShadingCloseToFull : public ShadingSwitchesTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(ShadingCloseToFull, TheSwitchsPictureIsWithinItsStatedDistanceOfTheFullShading) {
    const CloseCase& c = GetParam();
    const auto draw = [](VulkanContext& context) { return drawLitScene(context); };
    const std::vector<uint8_t> full = drawWith(EntityShading{}, draw);
    const std::vector<uint8_t> cheaper = drawWith(only(c.path), draw);
    ASSERT_EQ(full.size(), cheaper.size());
    const Difference difference = largestDifference(full, cheaper);
    const double ssim = ssimOf(full, cheaper);
    std::cout << c.name << ": SSIM " << ssim << ", largest channel error " << difference.largest << std::endl;
    EXPECT_GE(ssim, c.minimumSsim);
    EXPECT_LE(difference.largest, c.largestError)
        << "at pixel " << difference.at % kSide << ", " << difference.at / kSide;
    if (c.changesThePicture) {
        EXPECT_GT(difference.largest, 0) << "not the same picture: the path was taken";
    }
}

// In a scaled scene, whose pass writes the glow's emission as it shades, each path writes the same
// emission as the full shading, to the byte: the emission is the map's, tinted, times the
// brightness, which no path touches. The picture keeps the same bounds as at full resolution.
TEST_P(ShadingCloseToFull, InAScaledSceneThePathWritesTheFullShadingsEmission) {
    const CloseCase& c = GetParam();
    std::vector<uint8_t> fullEmission, cheaperEmission;
    bool fullWrote = false, cheaperWrote = false;
    const auto drawKeeping = [](std::vector<uint8_t>* emission, bool* wrote) {
        return [emission, wrote](VulkanContext& context) {
            *wrote = context.sceneWritesEmission();
            return drawLitScene(context, emission);
        };
    };
    constexpr float kScale = 0.5f;
    const std::vector<uint8_t> full = drawWith(EntityShading{}, drawKeeping(&fullEmission, &fullWrote), kScale);
    const std::vector<uint8_t> cheaper = drawWith(only(c.path), drawKeeping(&cheaperEmission, &cheaperWrote), kScale);
    ASSERT_TRUE(fullWrote && cheaperWrote) << "lavapipe blends each attachment by its own state";
    ASSERT_EQ(fullEmission.size(), size_t{kSide} * kSide * 4);
    ASSERT_EQ(cheaperEmission.size(), fullEmission.size());
    size_t glowing = 0;
    for (size_t index = 0; index < fullEmission.size(); index += 4) {
        glowing += fullEmission[index] + fullEmission[index + 1] + fullEmission[index + 2] > 0 ? 1 : 0;
    }
    EXPECT_GT(glowing, size_t{1000}) << "the glowing spheres are in the emission";
    const Difference emissionDifference = largestDifference(fullEmission, cheaperEmission);
    EXPECT_EQ(emissionDifference.largest, 0)
        << "emission at pixel " << emissionDifference.at % kSide << ", " << emissionDifference.at / kSide;

    ASSERT_EQ(full.size(), cheaper.size());
    const Difference difference = largestDifference(full, cheaper);
    const double ssim = ssimOf(full, cheaper);
    std::cout << c.name << " in a scaled scene: SSIM " << ssim << ", largest channel error " << difference.largest
              << ", " << glowing << " glowing pixels" << std::endl;
    EXPECT_GE(ssim, c.minimumSsim);
    EXPECT_LE(difference.largest, c.largestError)
        << "at pixel " << difference.at % kSide << ", " << difference.at / kSide;
    if (c.changesThePicture) {
        EXPECT_GT(difference.largest, 0) << "not the same picture: the path was taken";
    }
}

// The bounds: the irradiance fit's error is a few percent of the diffuse light where the sky
// changes fast; the fitted BRDF is within a few percent of the table; the gathers compare the same
// 3 x 3 texels as the shader's loop (a texel picked differently at a texel's very edge at most);
// the fixed level blurs rough reflections more or less than their own level.
INSTANTIATE_TEST_SUITE_P(
    EntityShading, ShadingCloseToFull,
    testing::Values(CloseCase{"ShIrradiance", &EntityShading::shIrradiance, 0.999, 4, true},
                    CloseCase{"AnalyticBrdf", &EntityShading::analyticBrdf, 0.998, 20, true},
                    CloseCase{"HardwareShadowCompare", &EntityShading::hardwareShadowCompare, 0.9999, 2, false},
                    CloseCase{"CoarseReflections", &EntityShading::coarseReflections, 0.999, 4, true}),
    [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Each switch really takes another path
// ---------------------------------------------------------------------------------------------

/// Spheres of every roughness (so every normal and view angle) on a plane, seen from above, under
/// constant test maps; `irradiance`, `prefiltered` and `brdf` replace the plain ones when given.
struct PlainScene {
    std::optional<glm::vec3> irradianceColor;
    std::function<DeviceImage(VulkanContext&)> prefiltered;
    glm::vec2 brdfScaleBias{0.5f, 0.1f};
    bool noDirectLight = false;
    bool caster = true;  ///< the quad whose shadow falls on the plane's middle
    /// Binding 10: the shadow map through this sampler instead of the context's own.
    std::function<VkSampler(VulkanContext&)> shadowSampler;
};

std::vector<uint8_t> drawPlainScene(VulkanContext& context, const PlainScene& scene) {
    if (scene.noDirectLight) context.lightUniforms.light.color = glm::vec4(0.0f);
    ShadowMapping shadow(&context);
    placeLight(context, shadow);
    SceneMaps maps(context);
    DeviceImage irradiance = oneColorCube(context, scene.irradianceColor.value_or(glm::vec3(0.1f)));
    DeviceImage prefiltered = scene.prefiltered ? scene.prefiltered(context) : oneColorCube(context, glm::vec3(0.1f));
    const std::array<uint16_t, 2> scaleBias = {glm::packHalf1x16(scene.brdfScaleBias.x),
                                               glm::packHalf1x16(scene.brdfScaleBias.y)};
    DeviceImage brdf =
        createFilledTexture(context, 1, 1, 1, VK_FORMAT_R16G16_SFLOAT, scaleBias.data(), sizeof(scaleBias));
    VkSampler sampler = scene.shadowSampler ? scene.shadowSampler(context) : VK_NULL_HANDLE;
    VkDescriptorImageInfo shadowMap = shadow.entityShadowMapDescriptor();
    if (sampler != VK_NULL_HANDLE) shadowMap.sampler = sampler;

    std::vector<GeometryData> data;
    // A caster over the middle of the plane, then spheres of roughness 0.05 to 0.95.
    const glm::vec3 casterCentre = -context.lightUniforms.lightDirection() * 15.0f;
    if (scene.caster) {
        data.push_back(
            quadGeometry(casterCentre + glm::vec3(-4, 0, 4), {8, 0, 0}, {0, 0, -8}, SceneMaps::texel(4, 0), {0, 0}));
    }
    for (int column = 0; column < 10; ++column) {
        const float x = -18.0f + 4.0f * static_cast<float>(column);
        data.push_back(sphereGeometry({x, 1.5f, -14.0f}, 1.5f, SceneMaps::texel(column, column % 2)));
    }
    data.push_back(quadGeometry({-40, 0, 40}, {80, 0, 0}, {0, 0, -80}, SceneMaps::texel(4, 0), {0, 0}));
    const Meshes meshes(data);
    const Lighting lighting{irradiance.view, prefiltered.view, brdf.view, shadowMap};
    std::vector<uint8_t> pixels =
        drawScene(context, shadow, maps, lighting, meshes.gpu, scene.caster ? 1 : 0, {0.0f, 40.0f, 0.1f}, glm::vec3(0.0f));
    vkDeviceWaitIdle(context.device);
    if (sampler != VK_NULL_HANDLE) vkDestroySampler(context.device, sampler, nullptr);
    for (DeviceImage* image : {&irradiance, &prefiltered, &brdf}) destroyDeviceImage(context.device, *image);
    return pixels;
}

/// The sRGB bytes of the pixel where world point `world` lands in the plain scene's view.
const uint8_t* pixelAt(const std::vector<uint8_t>& pixels, glm::vec3 world) {
    const glm::mat4 viewProjection = vornPerspectiveProjection(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(glm::vec3(0.0f, 40.0f, 0.1f), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    const auto x = static_cast<size_t>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(kSide));
    const auto y = static_cast<size_t>((clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(kSide));
    return &pixels[(y * kSide + x) * 4];
}

int brightnessAt(const std::vector<uint8_t>& pixels, glm::vec3 world) {
    const uint8_t* pixel = pixelAt(pixels, world);
    return int{pixel[0]} + int{pixel[1]} + int{pixel[2]};
}

TEST_F(ShadingSwitchesTest, ShIrradianceGivesTheProjectedCubesOneColourOnEveryNormal) {
    // The terms are fitted to an 8 x 8 cube of one colour, read back from the GPU as the game reads
    // its irradiance cube; the cube bound to the shader stays the plain grey one, which the path
    // must not read. The fit of a constant is exact: band 0 holds c · sqrt(4π), and every other
    // term is a sum of an odd or a traceless function over the cube's symmetric texels, zero up to
    // float rounding (about 1e-7 of c). So every normal gets c back, and the picture matches the
    // full shading with a cube of that colour bound, to the rounding of an 8-bit channel: 1 step.
    const glm::vec3 color(0.3f, 0.05f, 0.2f);
    PlainScene plain;
    plain.noDirectLight = true;
    const std::vector<uint8_t> harmonics = drawWith(only(&EntityShading::shIrradiance), [&](VulkanContext& context) {
        DeviceImage cube = oneColorCube(context, color, 8, VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
        const std::vector<float> texels = readCubeLevel0(context, cube.image, 8, VK_FORMAT_R32G32B32A32_SFLOAT);
        destroyDeviceImage(context.device, cube);
        const std::array<glm::vec4, 9> terms = shaderTerms(projectCubeMap(texels, 8));
        std::copy(terms.begin(), terms.end(), context.lightUniforms.parameters.irradianceSh);
        return drawPlainScene(context, plain);
    });
    PlainScene colored = plain;
    colored.irradianceColor = color;
    const std::vector<uint8_t> cubeOfTheColor =
        drawWith(EntityShading{}, [&](VulkanContext& context) { return drawPlainScene(context, colored); });
    const std::vector<uint8_t> greyCube =
        drawWith(EntityShading{}, [&](VulkanContext& context) { return drawPlainScene(context, plain); });

    const Difference fromColor = largestDifference(harmonics, cubeOfTheColor);
    EXPECT_LE(fromColor.largest, 1) << "at pixel " << fromColor.at % kSide << ", " << fromColor.at / kSide;
    EXPECT_GT(largestDifference(harmonics, greyCube).largest, 20) << "the bound grey cube is not what it shows";
}

TEST_F(ShadingSwitchesTest, AnalyticBrdfIgnoresTheTable) {
    PlainScene right;
    PlainScene wrong;
    wrong.brdfScaleBias = {4.0f, 2.0f};
    const auto draw = [](const PlainScene& scene) {
        return [&scene](VulkanContext& context) { return drawPlainScene(context, scene); };
    };
    const std::vector<uint8_t> fittedRight = drawWith(only(&EntityShading::analyticBrdf), draw(right));
    const std::vector<uint8_t> fittedWrong = drawWith(only(&EntityShading::analyticBrdf), draw(wrong));
    const std::vector<uint8_t> tableRight = drawWith(EntityShading{}, draw(right));
    const std::vector<uint8_t> tableWrong = drawWith(EntityShading{}, draw(wrong));
    EXPECT_EQ(largestDifference(fittedRight, fittedWrong).largest, 0);
    EXPECT_GT(largestDifference(tableRight, tableWrong).largest, 20) << "the table path reads the table";
}

TEST_F(ShadingSwitchesTest, HardwareShadowCompareComparesThroughTheSampler) {
    // The same shadow map through a sampler whose compare always passes: the path that compares in
    // the sampler loses the caster's shadow; with the game's own comparing sampler it has it.
    PlainScene own;
    PlainScene alwaysLit;
    alwaysLit.shadowSampler = [](VulkanContext& context) {
        VkSamplerCreateInfo info = comparingShadowSamplerCreateInfo();
        info.compareOp = VK_COMPARE_OP_ALWAYS;
        VkSampler sampler = VK_NULL_HANDLE;
        expectSuccess(vkCreateSampler(context.device, &info, nullptr, &sampler), "vkCreateSampler");
        return sampler;
    };
    const EntityShading comparing = only(&EntityShading::hardwareShadowCompare);
    const std::vector<uint8_t> withShadow =
        drawWith(comparing, [&](VulkanContext& context) { return drawPlainScene(context, own); });
    const std::vector<uint8_t> withoutShadow =
        drawWith(comparing, [&](VulkanContext& context) { return drawPlainScene(context, alwaysLit); });
    PlainScene noCaster;
    noCaster.caster = false;
    const std::vector<uint8_t> uncovered =
        drawWith(comparing, [&](VulkanContext& context) { return drawPlainScene(context, noCaster); });
    const std::vector<uint8_t> full =
        drawWith(EntityShading{}, [&](VulkanContext& context) { return drawPlainScene(context, own); });

    const glm::vec3 shadowCentre(0, 0, 0);
    EXPECT_LT(brightnessAt(withShadow, shadowCentre) * 2, brightnessAt(uncovered, shadowCentre));
    EXPECT_NEAR(brightnessAt(withoutShadow, shadowCentre), brightnessAt(uncovered, shadowCentre), 1)
        << "the sampler's compare decides";
    // The shadow's middle is fully shadowed either way: the same pixel as the shader's own compares.
    EXPECT_NEAR(brightnessAt(withShadow, shadowCentre), brightnessAt(full, shadowCentre), 1);
}

TEST_F(ShadingSwitchesTest, CoarseReflectionsReadOneFixedLevelForRoughSurfaces) {
    // A pre-filtered cube of 8 levels (128 texels down to 1), each one colour; level 6 dark or
    // bright. A sphere of roughness 0.75 reads level 6.75 in the full shading (a quarter of level 6)
    // and level 7 alone with the switch; one of roughness 0.35 reads level 3.15 either way.
    std::vector<glm::vec3> levels(8, glm::vec3(0.2f));
    for (size_t level = 0; level < levels.size(); ++level) levels[level] = glm::vec3(0.1f * static_cast<float>(level));
    std::vector<glm::vec3> brightLevel6 = levels;
    brightLevel6[6] = glm::vec3(6.0f);
    const auto scene = [](const std::vector<glm::vec3>& colors) {
        PlainScene plain;
        plain.noDirectLight = true;
        plain.prefiltered = [colors](VulkanContext& context) { return mippedCube(context, 128, colors); };
        return plain;
    };
    const PlainScene dark = scene(levels);
    const PlainScene bright = scene(brightLevel6);
    const auto draw = [](const PlainScene& plain) {
        return [&plain](VulkanContext& context) { return drawPlainScene(context, plain); };
    };
    const EntityShading coarse = only(&EntityShading::coarseReflections);
    const std::vector<uint8_t> coarseDark = drawWith(coarse, draw(dark));
    const std::vector<uint8_t> coarseBright = drawWith(coarse, draw(bright));
    const std::vector<uint8_t> fullDark = drawWith(EntityShading{}, draw(dark));
    const std::vector<uint8_t> fullBright = drawWith(EntityShading{}, draw(bright));

    // Sphere k sits at x = -18 + 4 k with roughness 0.05 + 0.1 k; its top faces the camera.
    const glm::vec3 rough(-18.0f + 4.0f * 7, 3.0f, -14.0f);
    const glm::vec3 smooth(-18.0f + 4.0f * 3, 3.0f, -14.0f);
    EXPECT_EQ(brightnessAt(coarseDark, rough), brightnessAt(coarseBright, rough)) << "level 6 is not read";
    EXPECT_GT(brightnessAt(fullBright, rough), brightnessAt(fullDark, rough) + 20) << "the full shading reads it";
    EXPECT_EQ(brightnessAt(coarseDark, smooth), brightnessAt(fullDark, smooth)) << "a smooth surface is as before";
}

/// A square on the ground seen from above, drawn through the tessellated ship's pass-through
/// pipeline, whose fragment shader is the entity shader; the BRDF table holds `scaleBias`.
std::vector<uint8_t> drawTessellated(VulkanContext& context, glm::vec2 scaleBias) {
    ShadowMapping shadow(&context);
    placeLight(context, shadow);
    Tessellation tessellation(&context, shadow.lightUniformBuffer.descriptor, shadow.shadowMapDescriptor);
    SceneMaps maps(context);
    DeviceImage irradiance = oneColorCube(context, glm::vec3(0.1f));
    DeviceImage prefiltered = oneColorCube(context, glm::vec3(0.5f));
    const std::array<uint16_t, 2> table = {glm::packHalf1x16(scaleBias.x), glm::packHalf1x16(scaleBias.y)};
    DeviceImage brdf = createFilledTexture(context, 1, 1, 1, VK_FORMAT_R16G16_SFLOAT, table.data(), sizeof(table));
    // Both windings: the pipeline culls back faces, and whichever faces the camera is drawn.
    const Meshes meshes({quadGeometry({-10, 0, 10}, {20, 0, 0}, {0, 0, -20}, SceneMaps::texel(2, 1), {0, 0}),
                         quadGeometry({-10, 0, 10}, {0, 0, -20}, {20, 0, 0}, SceneMaps::texel(2, 1), {0, 0})});

    const glm::vec3 eye(0.0f, 30.0f, 0.1f);
    const glm::mat4 viewProjection = vornPerspectiveProjection(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    EntityUniforms record = identityEntityUniforms(viewProjection, eye);
    EntityGpuResources resources(&context);
    writeUniformBindings(context, resources, record);
    tessellation.updateUniforms(&record, 1);
    std::vector<VkDescriptorImageInfo> images;
    for (VkImageView view : {maps.albedo.view, maps.normal.view, maps.material.view, maps.emission.view,
                             irradiance.view, prefiltered.view, brdf.view}) {
        images.push_back({context.textureSampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
    }
    images.push_back(shadow.entityShadowMapDescriptor());
    VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
    write.dstSet = resources.mainSet;
    write.dstBinding = 3;
    write.descriptorCount = static_cast<uint32_t>(images.size());
    write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    write.pImageInfo = images.data();
    vkUpdateDescriptorSets(context.device, 1, &write, 0, nullptr);

    OffscreenFrame frame(context, kSide, kSide);
    VkCommandBuffer commands = context.createCommandBuffer(VK_COMMAND_BUFFER_LEVEL_PRIMARY, true);
    recordShadowPass(commands, shadow, resources.mainSet, {});
    frame.begin(commands);
    for (const GpuGeometry& mesh : meshes.gpu) tessellation.recordDraw(mesh, resources.mainSet, commands, true, false, 1);
    frame.endAndCopy(commands);
    context.flushCommandBuffer(commands, context.queue, context.commandPool, true);
    std::vector<uint8_t> pixels = frame.pixels();
    for (DeviceImage* image : {&irradiance, &prefiltered, &brdf}) destroyDeviceImage(context.device, *image);
    return pixels;
}

TEST_F(ShadingSwitchesTest, TheTessellatedShipTakesTheSamePaths) {
    // Its shader is compiled for the context's paths too: with analytic_brdf the table is not read.
    const auto draw = [](glm::vec2 scaleBias) {
        return [scaleBias](VulkanContext& context) { return drawTessellated(context, scaleBias); };
    };
    const EntityShading fitted = only(&EntityShading::analyticBrdf);
    const std::vector<uint8_t> fittedRight = drawWith(fitted, draw({0.5f, 0.1f}));
    const std::vector<uint8_t> fittedWrong = drawWith(fitted, draw({4.0f, 2.0f}));
    const std::vector<uint8_t> tableRight = drawWith(EntityShading{}, draw({0.5f, 0.1f}));
    const std::vector<uint8_t> tableWrong = drawWith(EntityShading{}, draw({4.0f, 2.0f}));
    EXPECT_GT(brightnessAt(fittedRight, glm::vec3(0.0f)), 30) << "the square is drawn";
    EXPECT_EQ(largestDifference(fittedRight, fittedWrong).largest, 0);
    EXPECT_GT(largestDifference(tableRight, tableWrong).largest, 20);
}

}  // namespace
}  // namespace vorn::test
