/*
 * Gathers a frame's buffer writes in mapped staging memory and replays them as GPU copies. While a
 * frame is open, from `begin` to `record`, the context points at this object; `write` appends the
 * bytes and notes a copy, and `record` turns the notes into commands between two barriers.
 * `current` selects the staging buffer and `filled` is the next free byte in it.
 */
#include "vulkan/FrameUploads.h"

#include "Utils.h"
#include "vulkan/VulkanResults.h"
#include "vulkan/Vulkan.h"

#include <cstring>
#include <string>

namespace {

const char* const kUnit = "FrameUploads";
constexpr VkDeviceSize kAlignment = 16;

/// Every stage a frame's uniforms and vertex data are read at.
constexpr VkPipelineStageFlags kReadingStages =
    VK_PIPELINE_STAGE_VERTEX_INPUT_BIT | VK_PIPELINE_STAGE_VERTEX_SHADER_BIT |
    VK_PIPELINE_STAGE_TESSELLATION_CONTROL_SHADER_BIT | VK_PIPELINE_STAGE_TESSELLATION_EVALUATION_SHADER_BIT |
    VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
constexpr VkAccessFlags kReads =
    VK_ACCESS_UNIFORM_READ_BIT | VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT | VK_ACCESS_SHADER_READ_BIT;

void barrier(VkCommandBuffer commandBuffer, VkPipelineStageFlags from, VkAccessFlags fromAccess,
             VkPipelineStageFlags to, VkAccessFlags toAccess) {
    VkMemoryBarrier memory{};
    memory.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    memory.srcAccessMask = fromAccess;
    memory.dstAccessMask = toAccess;
    vkCmdPipelineBarrier(commandBuffer, from, to, 0, 1, &memory, 0, nullptr, 0, nullptr);
}

}  // namespace

FrameUploads::FrameUploads(VulkanContext& context, VkDeviceSize capacity) : context(context), capacity(capacity) {
    for (DeviceBuffer& buffer : staging) {
        VORN_REQUIRE_VK(context.createBuffer(VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                                             VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                             &buffer, capacity),
                        kUnit);
        // The mapping lasts until the destructor, and the memory is host-coherent, so `write`
        // needs neither a map call nor a flush.
        VORN_REQUIRE_VK(buffer.map(), kUnit);
    }
}

FrameUploads::~FrameUploads() {
    // Another instance may have taken over the context's pointer since, and then it must stay.
    if (context.frameUploads == this) {
        context.frameUploads = nullptr;
    }
    // A submitted copy may still be reading the staging buffers, so they are destroyed after the
    // device is idle.
    vkDeviceWaitIdle(context.device);
    for (DeviceBuffer& buffer : staging) {
        buffer.unmap();
        buffer.destroy();
    }
}

void FrameUploads::begin(uint32_t slot) {
    current = slot % kFramesInFlight;
    copies.clear();
    filled = 0;
    context.frameUploads = this;
}

void FrameUploads::write(VkBuffer destination, const void* data, VkDeviceSize size, VkDeviceSize offset) {
    if (size == 0) {
        return;
    }
    if (filled + size > capacity) {
        vornReportFatalError("a frame's uniforms need more than the " + std::to_string(capacity) +
                                 " bytes of staging memory kept for them",
                             kUnit, __LINE__);
    }
    std::memcpy(static_cast<char*>(staging[current].mapped) + filled, data, static_cast<size_t>(size));
    copies.push_back({destination, VkBufferCopy{filled, offset, size}});
    // Rounds up so that each write starts at a multiple of 16: a 20-byte write advances by (20 +
    // 15) / 16 * 16 = 32 bytes.
    filled += (size + kAlignment - 1) / kAlignment * kAlignment;
}

void FrameUploads::record(VkCommandBuffer commandBuffer) {
    // Comes before the early return, so that a frame without writes also stops taking the
    // context's uniform writes.
    context.frameUploads = nullptr;
    if (copies.empty()) {
        return;
    }
    // The frames before read these buffers; the copies wait for that, and every stage after waits
    // for the copies.
    barrier(commandBuffer, kReadingStages, kReads, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT);
    for (const Copy& copy : copies) {
        vkCmdCopyBuffer(commandBuffer, staging[current].buffer, copy.destination, 1, &copy.region);
    }
    barrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT, kReadingStages, kReads);
}
