/*
 * Wraps Vulkan's memory allocation and freeing to keep a map from each live handle to its size,
 * from which the totals are summed on request. One mutex guards the map for all three functions.
 */
#include "vulkan/CountedDeviceMemory.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Ledger {
    std::mutex mutex;
    std::unordered_map<VkDeviceMemory, VkDeviceSize> sizes;
};

Ledger& ledger() {
    static Ledger instance;
    return instance;
}

}  // namespace

VkResult allocateCountedMemory(VkDevice device, const VkMemoryAllocateInfo& info, VkDeviceMemory* memory) {
    const VkResult result = vkAllocateMemory(device, &info, nullptr, memory);
    if (result == VK_SUCCESS) {
        std::lock_guard<std::mutex> lock(ledger().mutex);
        ledger().sizes[*memory] = info.allocationSize;
    }
    return result;
}

void freeCountedMemory(VkDevice device, VkDeviceMemory memory) {
    if (memory == VK_NULL_HANDLE) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(ledger().mutex);
        // The entry goes before the memory does: once freed, the handle value may be given to a
        // new allocation, whose entry a later erase would remove.
        ledger().sizes.erase(memory);
    }
    vkFreeMemory(device, memory, nullptr);
}

LiveDeviceMemory liveDeviceMemory() {
    std::lock_guard<std::mutex> lock(ledger().mutex);
    LiveDeviceMemory live;
    live.blocks = ledger().sizes.size();
    for (const auto& block : ledger().sizes) {
        live.bytes += block.second;
    }
    return live;
}
