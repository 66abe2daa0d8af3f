/*
 * Owns the buffers of two uniform blocks and copies the CPU structs into them. `createBuffers` has
 * to run before `setLightMatrix`, which uploads both blocks, so edits to the public `light` and
 * `parameters` reach the GPU with its next call.
 */
#include "vulkan/LightUniforms.h"

#include "vulkan/Vulkan.h"

#include "Utils.h"

namespace {
constexpr VkBufferUsageFlags kUsage = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
}

void LightUniforms::createBuffers() {
    lightBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightBlock), kUsage);
    parametersBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightParameters), kUsage);
}

void LightUniforms::destroyBuffers() {
    // Null means not created or already destroyed, so a second call does nothing.
    if (lightBuffer) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(lightBuffer);
        lightBuffer = VK_NULL_HANDLE;
    }
    if (parametersBuffer) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(parametersBuffer);
        parametersBuffer = VK_NULL_HANDLE;
    }
}

void LightUniforms::setLightMatrix(const glm::mat4& lightMatrix, VulkanContext& context) {
    light.lightMatrix = lightMatrix;
    context.writeUniforms(lightBuffer, &light, sizeof(light));
    context.writeUniforms(parametersBuffer, &parameters, sizeof(parameters));
}
