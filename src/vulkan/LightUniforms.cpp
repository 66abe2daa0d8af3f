#include "vulkan/LightUniforms.h"

#include "vulkan/FrameUploads.h"

#include "Utils.h"

namespace {
constexpr VkBufferUsageFlags kUsage = VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
}

void LightUniforms::createBuffers() {
    lightBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightBlock), kUsage);
    parametersBuffer = vornCreateHostCoherentBufferWithBackingMemory(sizeof(LightParameters), kUsage);
}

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

void LightUniforms::setLightMatrix(const glm::mat4& lightMatrix, FrameUploads* uploads) {
    light.lightMatrix = lightMatrix;
    if (uploads != nullptr && uploads->open()) {
        uploads->write(lightBuffer, &light, sizeof(light));
        uploads->write(parametersBuffer, &parameters, sizeof(parameters));
        return;
    }
    vornCopyDataIntoHostCoherentBuffer(lightBuffer, &light, sizeof(light));
    vornCopyDataIntoHostCoherentBuffer(parametersBuffer, &parameters, sizeof(parameters));
}
