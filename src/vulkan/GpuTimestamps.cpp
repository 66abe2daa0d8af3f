#include "vulkan/GpuTimestamps.h"

#include "Utils.h"
#include "vulkan/VulkanResults.h"


namespace {

const char* const kUnit = "GpuTimestamps";

// Each mark uses two queries. A software rasteriser (lavapipe) takes a timestamp only when it
// executes the batch the query was recorded into, which is the batch of the work *after* the
// mark; a second bottom-of-pipe timestamp right behind it flushes that batch while it holds
// nothing but the first query, so the first one carries the time of the mark itself. On other
// devices the second write costs next to nothing.
constexpr uint32_t kQueriesPerMark = 2;

}  // namespace

GpuTimestamps::GpuTimestamps(VkDevice device, VkPhysicalDevice physicalDevice, uint32_t queueFamilyIndex,
                             uint32_t markCount)
    : device(device), markCount(markCount), written(markCount, false) {
    uint32_t familyCount = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, nullptr);
    std::vector<VkQueueFamilyProperties> families(familyCount);
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, families.data());
    if (queueFamilyIndex < familyCount) {
        bits = families[queueFamilyIndex].timestampValidBits;
    }
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    period = properties.limits.timestampPeriod;
    if (bits == 0 || markCount == 0) {
        return;
    }
    VkQueryPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO;
    info.queryType = VK_QUERY_TYPE_TIMESTAMP;
    info.queryCount = markCount * kQueriesPerMark;
    VORN_REQUIRE_VK(vkCreateQueryPool(device, &info, nullptr, &pool), kUnit);
}

GpuTimestamps::~GpuTimestamps() {
    if (pool != VK_NULL_HANDLE) {
        vkDeviceWaitIdle(device);
        vkDestroyQueryPool(device, pool, nullptr);
    }
}

void GpuTimestamps::reset(VkCommandBuffer commandBuffer) {
    written.assign(markCount, false);
    if (pool != VK_NULL_HANDLE) {
        vkCmdResetQueryPool(commandBuffer, pool, 0, markCount * kQueriesPerMark);
    }
}

void GpuTimestamps::mark(VkCommandBuffer commandBuffer, uint32_t index) {
    if (pool == VK_NULL_HANDLE || index >= markCount || written[index]) {
        return;
    }
    written[index] = true;
    for (uint32_t query = 0; query < kQueriesPerMark; ++query) {
        vkCmdWriteTimestamp(commandBuffer, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, pool, index * kQueriesPerMark + query);
    }
}

std::vector<std::optional<uint64_t>> GpuTimestamps::read() const {
    std::vector<std::optional<uint64_t>> ticks(markCount);
    for (uint32_t index = 0; index < markCount; ++index) {
        if (!written[index]) {
            continue;  // a query that was only reset has nothing to read
        }
        uint64_t result[2] = {0, 0};  // the value and its availability
        const VkResult status = VORN_FRAME_VK(
            vkGetQueryPoolResults(device, pool, index * kQueriesPerMark, 1, sizeof(result), result, sizeof(result),
                                  VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WITH_AVAILABILITY_BIT),
            kUnit);
        if (status == VK_SUCCESS && result[1] != 0) {
            ticks[index] = result[0];
        }
    }
    return ticks;
}
