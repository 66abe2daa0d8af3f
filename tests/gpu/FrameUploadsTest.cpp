// Two frames in flight write the same uniform block, each with a camera of its own: what each
// frame's commands read is its own camera, though the second was written before the first ran. The
// frames' copies of the block are read back into buffers of their own.
#include "GameContextFixture.h"
#include "vulkan/FrameSlot.h"
#include "vulkan/FrameUploads.h"
#include "vulkan/VORNHelper.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <memory>
#include <vector>

namespace vorn::test {
namespace {

class FrameUploadsTest : public GameContextTest {
protected:
    /// A mapped buffer of the context's device the GPU copies a matrix into.
    std::unique_ptr<DeviceBuffer> readBackBuffer() {
        auto buffer = std::make_unique<DeviceBuffer>();
        expectSuccess(context->createBuffer(VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                            VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                            buffer.get(), sizeof(glm::mat4)),
                      "createBuffer");
        expectSuccess(buffer->map(), "map");
        return buffer;
    }
};

/// Copies the uniform block into `target` once the frame's uploads are in place.
void recordReadBack(VkCommandBuffer commandBuffer, VkBuffer block, const DeviceBuffer& target) {
    VkMemoryBarrier written{};
    written.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    written.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    written.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &written,
                         0, nullptr, 0, nullptr);
    const VkBufferCopy region{0, 0, sizeof(glm::mat4)};
    vkCmdCopyBuffer(commandBuffer, block, target.buffer, 1, &region);
}

glm::mat4 readMatrix(const DeviceBuffer& target) {
    glm::mat4 matrix(0.0f);
    std::memcpy(&matrix, target.mapped, sizeof(matrix));
    return matrix;
}

TEST_F(FrameUploadsTest, EachFrameInFlightReadsTheCameraItWrote) {
    const VkBuffer block = vornCreateHostCoherentBufferWithBackingMemory(
        sizeof(glm::mat4),
        VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    const glm::mat4 cameras[kFramesInFlight] = {
        glm::lookAt(glm::vec3(0, 2, 10), glm::vec3(0), glm::vec3(0, 1, 0)),
        glm::lookAt(glm::vec3(40, 5, -3), glm::vec3(45, 0, 0), glm::vec3(0, 1, 0))};
    ASSERT_NE(cameras[0], cameras[1]);
    {
        FrameUploads uploads(*context, 4096);
        std::vector<std::unique_ptr<FrameSlot>> slots;
        std::vector<std::unique_ptr<DeviceBuffer>> seen;
        std::vector<VkCommandBuffer> frames;
        // Both frames written and recorded before either runs, as a frame is written while the
        // one before it is still drawn.
        for (uint32_t slot = 0; slot < kFramesInFlight; ++slot) {
            slots.push_back(std::make_unique<FrameSlot>(context->device, context->queueFamilyIndex));
            seen.push_back(readBackBuffer());
            uploads.begin(slot);
            context->writeUniforms(block, &cameras[slot], sizeof(glm::mat4));
            const VkCommandBuffer commands = slots[slot]->begin();
            uploads.record(commands);
            recordReadBack(commands, block, *seen[slot]);
            frames.push_back(commands);
        }
        for (uint32_t slot = 0; slot < kFramesInFlight; ++slot) {
            slots[slot]->submit(context->queue);
        }
        for (uint32_t slot = 0; slot < kFramesInFlight; ++slot) {
            slots[slot]->wait();
            EXPECT_EQ(readMatrix(*seen[slot]), cameras[slot]) << "frame " << slot;
        }
        for (auto& buffer : seen) {
            buffer->destroy();
        }
    }
    vornDestroyHostCoherentBufferAndItsBackingMemory(block);
}

TEST_F(FrameUploadsTest, OutsideAFrameUniformsAreWrittenStraightIntoPlace) {
    const VkBuffer block = vornCreateHostCoherentBufferWithBackingMemory(
        sizeof(glm::mat4), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    const glm::mat4 camera = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    const std::unique_ptr<DeviceBuffer> seen = readBackBuffer();
    context->writeUniforms(block, &camera, sizeof(camera));
    submitAndWait([&](VkCommandBuffer commands) {
        const VkBufferCopy region{0, 0, sizeof(glm::mat4)};
        vkCmdCopyBuffer(commands, block, seen->buffer, 1, &region);
    });
    EXPECT_EQ(readMatrix(*seen), camera);
    seen->destroy();
    vornDestroyHostCoherentBufferAndItsBackingMemory(block);
}

}  // namespace
}  // namespace vorn::test
