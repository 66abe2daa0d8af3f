// A host-visible, coherent buffer of the shared test device that the GPU copies or fills into and
// the test reads back once the work is done.
#pragma once

#include <cstdint>
#include <vector>

#include <vulkan/vulkan.h>

namespace vorn::test {

class ReadbackBuffer {
public:
    /// `size` bytes with transfer-destination usage, in memory of its own.
    explicit ReadbackBuffer(VkDeviceSize size);
    ~ReadbackBuffer();
    ReadbackBuffer(const ReadbackBuffer&) = delete;
    ReadbackBuffer& operator=(const ReadbackBuffer&) = delete;

    /// A copy of all its bytes as the host sees them now.
    std::vector<uint8_t> bytes() const;

    VkDeviceSize size;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
};

}  // namespace vorn::test
