// Whether the device records synchronization-2 barriers; set once by the VulkanContext.
#pragma once

#include <vulkan/vulkan.h>

/// True when the device was created with VK_KHR_synchronization2 and its barrier entry point exists.
extern bool hasSynchronization2;
/// The device's vkCmdPipelineBarrier2KHR; null while hasSynchronization2 is false.
extern PFN_vkCmdPipelineBarrier2KHR cmdPipelineBarrier2;
