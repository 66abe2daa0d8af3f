// Hardware tessellation of the player's ship in the main render pass: curved PN triangles or the
// plain triangles passed through, each filled or as lines. The four pipelines share one layout:
// the entity's own set, this object's uniforms (set 1) and the shadow map's light matrix and
// depth image (set 2).
#pragma once

#include "Utils.h"
#include "vulkan/DeviceBuffer.h"

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class VulkanContext;
struct EntityUniforms;
struct GpuGeometry;

/// The tessellation-control stage's uniform block.
struct TessControlUniforms {
    float tessLevel = 3.0f;  ///< every inner and outer level of a PN patch
};
static_assert(sizeof(TessControlUniforms) == 4, "TessControlUniforms must match the shaders' uniform block");

/// The tessellation-evaluation stage's uniform block (std140), exactly as long as its last member.
struct TessEvalUniforms {
    glm::mat4 viewProjection{0.0f};
    glm::mat4 model{0.0f};
    glm::mat4 normalMatrix{0.0f};
    float tessAlpha = 1.0f;  ///< 0 flat triangles, 1 the full PN patch
};
static_assert(offsetof(TessEvalUniforms, model) == 64, "std140 offset");
static_assert(offsetof(TessEvalUniforms, normalMatrix) == 128, "std140 offset");
static_assert(offsetof(TessEvalUniforms, tessAlpha) == 192, "std140 offset");
/// The GPU block ends with `tessAlpha`; the C++ struct may carry padding after it.
constexpr size_t kTessEvalUniformsSize = offsetof(TessEvalUniforms, tessAlpha) + sizeof(float);
static_assert(kTessEvalUniformsSize == 196, "TessEvalUniforms must match the shaders' uniform block");

class Tessellation {
public:
    /// Builds the uniform buffers (mapped for the object's life), the set layouts, the two sets and
    /// the four pipelines. `lightBuffer` (the light's 64-byte matrix) and `shadowMap` belong to the
    /// shadow mapping and must outlive this object.
    Tessellation(VulkanContext* context, const VkDescriptorBufferInfo& lightBuffer,
                 const VkDescriptorImageInfo& shadowMap);
    /// Waits for the device, then destroys the pipelines, the cache, the layouts and the buffers.
    ~Tessellation();
    Tessellation(const Tessellation&) = delete;
    Tessellation& operator=(const Tessellation&) = delete;

    /// Takes the camera and the drawn entity's matrices from `record` (as the entity's own uniform
    /// update left it) and the level, and writes both uniform buffers.
    void updateUniforms(EntityUniforms* record, uint8_t level);
    /// Draws the mesh with `entitySet` as set 0 through the pipeline the two switches choose. A null
    /// command buffer records into the framework's current one.
    void recordDraw(const GpuGeometry& geometry, VkDescriptorSet entitySet, VkCommandBuffer commandBuffer,
                    bool passthrough, bool wireframe, uint32_t instanceCount);

    /// The pipeline for the two switches; a wireframe one is made when first asked for.
    VkPipeline selectPipeline(bool passthrough, bool wireframe);

    VulkanContext* context;  ///< not owned

    DeviceBuffer tessControlBuffer;  ///< 4 bytes, host-coherent, mapped
    DeviceBuffer tessEvalBuffer;     ///< 196 bytes, host-coherent, mapped

    TessControlUniforms tessControlUniforms;
    TessEvalUniforms tessEvalUniforms;

    VkPipeline pnTrianglesPipeline = VK_NULL_HANDLE;
    VkPipeline pnTrianglesWireframePipeline = VK_NULL_HANDLE;
    VkPipeline passthroughPipeline = VK_NULL_HANDLE;
    VkPipeline passthroughWireframePipeline = VK_NULL_HANDLE;

    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkDescriptorSet uniformsSet = VK_NULL_HANDLE;  ///< set 1
    VkDescriptorSetLayout uniformsSetLayout = VK_NULL_HANDLE;
    VkPipelineCache pipelineCache = VK_NULL_HANDLE;
    VkDescriptorSet shadowSet = VK_NULL_HANDLE;  ///< set 2
    VkDescriptorSetLayout shadowSetLayout = VK_NULL_HANDLE;
    /// texture.frag compiled for the cheaper shading paths chosen at start, shared by every
    /// pipeline; a null module when none is on (the loaded fragment shaders are used then).
    VornShaderStage compiledFragment;

private:
    /// The constructor's work.
    void build(const VkDescriptorBufferInfo& lightBuffer, const VkDescriptorImageInfo& shadowMap);
    /// Destroys whatever has been made (null handles are skipped); also undoes a constructor that
    /// failed half-way.
    void release();
    void createSetLayouts();
    void createPipelines();
    VkPipeline createPipeline(bool passthrough, bool wireframe) const;
};
