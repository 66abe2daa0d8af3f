/*
 * Holds the buffers behind the two light blocks and refreshes them from the CPU copies. They must
 * be created before the first matrix is set, and go only through an explicit destroy call, as the
 * class has no destructor of its own.
 */
#include "vulkan/LightUniforms.h"

#include "Utils.h"

namespace {
constexpr VkBufferUsageFlags kUsage = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
}

void LightUniforms::createBuffers() {
    lightBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightBlock), kUsage);
    parametersBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightParameters), kUsage);
}

// Setting each handle back to null makes a second call do nothing.
void LightUniforms::destroyBuffers() {
    if (lightBuffer) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(lightBuffer);
        lightBuffer = VK_NULL_HANDLE;
    }
    if (parametersBuffer) {
        vornDestroyHostCoherentBufferAndItsBackingMemory(parametersBuffer);
        parametersBuffer = VK_NULL_HANDLE;
    }
}

void LightUniforms::setLightMatrix(const glm::mat4& lightMatrix) {
    light.lightMatrix = lightMatrix;
    // The upload takes the whole struct, so a colour or direction changed since the last call goes
    // with the matrix.
    vornCopyDataIntoHostCoherentBuffer(lightBuffer, &light, sizeof(light));
    vornCopyDataIntoHostCoherentBuffer(parametersBuffer, &parameters, sizeof(parameters));
}
