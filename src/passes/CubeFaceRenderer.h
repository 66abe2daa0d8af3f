// Renders a cube map face by face: the cube model around the eye, seen through each face in turn,
// drawn with a generation shader into an off-screen target and copied into every level and layer
// of the cube. The irradiance and the pre-filtered cube differ only in shaders and push block.
#pragma once

#include "assets/VulkanGeometry.h"

#include <array>
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

class GeneratedMap;
class VulkanContext;

/// Size of the push block of both generation pipelines (mat4 mvp + two 32-bit values).
constexpr uint32_t kCubeGenerationPushBlockSize = 72;

struct CubeFaceJob {
    const char* vertexShader = nullptr;    ///< SPIR-V file
    const char* fragmentShader = nullptr;  ///< SPIR-V file
    const GeneratedMap* target = nullptr;  ///< cube with transfer-destination usage
    VkDescriptorImageInfo environment{};   ///< the cube being integrated, at set 0, binding 0
    const GpuGeometry* cube = nullptr;
    /// Pushes the 72-byte block for mip `level` with the face's view-projection `mvp`.
    std::function<void(VkCommandBuffer, VkPipelineLayout, uint32_t level, const glm::mat4& mvp)> pushBlock;
};

/// Records and runs the whole generation, waits for it, and releases every temporary object.
void renderCubeFaces(VulkanContext* context, const CubeFaceJob& job);

/// Projection × rotation of each face in layer order +X, −X, +Y, −Y, +Z, −Z: a direction through
/// texel (s, t) of a face (Vulkan's cube-map convention) lands at framebuffer position (s, t).
std::array<glm::mat4, 6> cubeFaceViewProjections();
