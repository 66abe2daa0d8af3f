// The two light uniform blocks shared by every entity (descriptor bindings 1 and 2).
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <vulkan/vulkan.h>

/// Binding 1: the directional light.
struct LightBlock {
    glm::vec4 color{0.8f, 0.8f, 0.8f, 0.0f};
    glm::vec4 direction{glm::normalize(glm::vec3(0.1f, -1.0f, -1.0f)), 0.0f};
    glm::mat4 lightMatrix{1.0f};  ///< the light's view-projection, replaced every frame by the shadow map
};
static_assert(sizeof(LightBlock) == 96, "LightBlock must match the shaders' uniform block");
static_assert(offsetof(LightBlock, lightMatrix) == 32, "std140 offset");

/// Binding 2: three constant vectors of the entity shader's lighting, and the irradiance's nine
/// spherical-harmonic terms that sh_irradiance reads instead of the irradiance cube (zero unless
/// it is on).
struct LightParameters {
    glm::vec4 first{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec4 second{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 third{1.0f, 0.4f, 0.1f, 0.0f};
    glm::vec4 irradianceSh[9]{};
};
static_assert(sizeof(LightParameters) == 192, "LightParameters must match the shaders' uniform block");
static_assert(offsetof(LightParameters, irradianceSh) == 48, "std140 offset");

/// CPU copies of both blocks and their host-coherent framework buffers.
class VulkanContext;

class LightUniforms {
public:
    /// Creates both buffers; their contents are written by the first `setLightMatrix`.
    void createBuffers();
    void destroyBuffers();

    /// Stores the light's matrix and uploads both blocks whole through `context.writeUniforms`
    /// (into the frame's uploads while a frame is being written, else straight into the buffers).
    void setLightMatrix(const glm::mat4& lightMatrix, VulkanContext& context);

    /// The light direction as the frame loop hands it to the shadow map.
    glm::vec3 lightDirection() const { return glm::vec3(light.direction); }

    LightBlock light;
    LightParameters parameters;
    VkBuffer lightBuffer = VK_NULL_HANDLE;
    VkBuffer parametersBuffer = VK_NULL_HANDLE;
};
