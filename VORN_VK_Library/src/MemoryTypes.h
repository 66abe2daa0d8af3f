// Choice of memory types for the framework's buffers and images. Internal.
#pragma once

#include <vulkan/vulkan.hpp>

#include <cstdint>

namespace vorn::internal {

/// First memory type allowed by `requirements` that is host-visible or host-coherent; fatal if none.
/// `requestedSize` only appears in the error message.
uint32_t findHostCoherentMemoryType(vk::PhysicalDevice physicalDevice, const vk::MemoryRequirements& requirements,
                                    vk::DeviceSize requestedSize);

/// First memory type allowed by `requirements` that is device-local; fatal if none.
uint32_t findDeviceLocalMemoryType(vk::PhysicalDevice physicalDevice, const vk::MemoryRequirements& requirements);

/// A buffer with host-coherent memory of its own, bound at offset 0. The allocation is the larger of
/// the requested size and the buffer's requirements.
struct HostCoherentBuffer {
    vk::UniqueBuffer buffer;
    vk::UniqueDeviceMemory memory;
    vk::DeviceSize allocationSize = 0;
};
HostCoherentBuffer createHostCoherentBuffer(vk::PhysicalDevice physicalDevice, vk::Device device, vk::DeviceSize size,
                                            vk::BufferUsageFlags usage);

}  // namespace vorn::internal
