/*
 * Ties one entity's uniform buffer and two descriptor sets to the lifetime of an object. The
 * constructor takes the sets from the context's pool and the destructor returns them there, so the
 * context, its device and its pool must outlive the object.
 */
#include "vulkan/EntityGpuResources.h"

#include "Utils.h"
#include "vulkan/EntityUniforms.h"
#include "vulkan/VORNHelper.h"
#include "vulkan/Vulkan.h"

#include <iostream>

EntityGpuResources::EntityGpuResources(VulkanContext* context) : context(context) {
    uniformBuffer = vornCreateHostCoherentBufferWithBackingMemory(
        sizeof(EntityUniforms), VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    mainSet = allocateDescriptorSet(context->device, context->descriptorPool, context->entitySetLayout);
    emissiveSet = allocateDescriptorSet(context->device, context->descriptorPool, context->passSetLayout);
}

EntityGpuResources::~EntityGpuResources() {
    // Submitted command buffers may still use the sets and the buffer, so neither can go before
    // the device is idle.
    vkDeviceWaitIdle(context->device);
    const VkDescriptorSet sets[] = {mainSet, emissiveSet};
    if (freeDescriptorSets(context->device, context->descriptorPool, 2, sets) != VK_SUCCESS) {
        std::cerr << "ERROR: failed to free descriptor set" << std::endl;
    }
    vornDestroyHostCoherentBufferAndItsBackingMemory(uniformBuffer);
}
