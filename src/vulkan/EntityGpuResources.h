// An entity's own GPU state: its uniform buffer and the two descriptor sets that point at it.
#pragma once

#include <vulkan/vulkan.h>

class VulkanContext;

class EntityGpuResources {
public:
    /// Creates the 248-byte uniform buffer, then allocates the main set (entity layout) and the
    /// emissive set (pass layout) from the context's pool. Neither set is written here.
    explicit EntityGpuResources(VulkanContext* context);
    /// Frees both sets back to the pool and destroys the buffer, once the device is idle.
    ~EntityGpuResources();
    EntityGpuResources(const EntityGpuResources&) = delete;
    EntityGpuResources& operator=(const EntityGpuResources&) = delete;

    VulkanContext* context;
    VkBuffer uniformBuffer = VK_NULL_HANDLE;
    VkDescriptorSet mainSet = VK_NULL_HANDLE;      ///< shadow and main pass
    VkDescriptorSet emissiveSet = VK_NULL_HANDLE;  ///< emission pass
};
