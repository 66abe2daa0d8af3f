// One-time GPU work during set-up: submitted on its own and waited for, so whatever it used may
// be freed right after.
#pragma once

#include <vulkan/vulkan.h>

/// Submits the ended `commandBuffer` to `queue` with a fence of its own, waits for the fence as
/// long as the GPU needs and destroys it. Failures are fatal.
void submitAndWait(VkDevice device, VkQueue queue, VkCommandBuffer commandBuffer);
