// Timestamps written by the GPU into a query pool at numbered marks of one command buffer, read
// back once the buffer has completed.
#pragma once

#include "core/TimestampSpan.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <vulkan/vulkan.h>


class GpuTimestamps {
public:
    /// A pool for `markCount` marks when the queue family has valid timestamp bits, else none: then
    /// every call records nothing and `read` yields only empty marks.
    GpuTimestamps(VkDevice device, VkPhysicalDevice physicalDevice, uint32_t queueFamilyIndex, uint32_t markCount);
    ~GpuTimestamps();
    GpuTimestamps(const GpuTimestamps&) = delete;
    GpuTimestamps& operator=(const GpuTimestamps&) = delete;

    bool supported() const { return pool != VK_NULL_HANDLE; }
    uint32_t validBits() const { return bits; }
    float periodNanoseconds() const { return period; }

    /// Starts a new set of marks: resets the pool. Outside any render pass, before the first mark.
    void reset(VkCommandBuffer commandBuffer);
    /// Records the time at which all work recorded before it has completed.
    void mark(VkCommandBuffer commandBuffer, uint32_t index);
    /// Once the command buffer has completed: the raw tick of every mark, empty for a mark that was
    /// not written since the last reset or has no result.
    std::vector<std::optional<uint64_t>> read() const;

private:
    VkDevice device;
    VkQueryPool pool = VK_NULL_HANDLE;
    uint32_t markCount;
    uint32_t bits = 0;
    float period = 0.0f;
    std::vector<bool> written;
};
