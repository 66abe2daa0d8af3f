/*
 * Checks that geometry lists arrive in GPU buffers byte for byte and that incomplete geometry is
 * refused. The fixture initialises the framework first, because the upload creates its buffers
 * through it and the tests look up their memory in its records. The contents are read back by
 * mapping that memory, and the buffer sizes are tested by recording a write of the expected
 * length, which the validation layer judges. The same records, when empty, show that nothing was
 * left allocated.
 */
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkState.h"
#include "assets/VulkanGeometry.h"

#include <cstring>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

class GeometryUpload : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        initFramework(config());
    }

    /// The first `size` bytes of a framework buffer's memory.
    static std::vector<unsigned char> bufferBytes(VkBuffer buffer, size_t size) {
        // The framework's records link each buffer to its memory, which cannot be obtained from
        // the buffer handle alone.
        const auto& records = internal::resourceRecords().mBufferMemories;
        const auto record = records.find(buffer);
        if (record == records.end()) {
            ADD_FAILURE() << "buffer not made by the framework";
            return {};
        }
        const vk::Device device = internal::frameworkState().mDevice;
        // Mapping needs host-visible memory, so this readback works only while the upload places
        // its buffers in such memory.
        const void* mapped = device.mapMemory(*record->second.memory, 0, size);
        std::vector<unsigned char> bytes(size);
        std::memcpy(bytes.data(), mapped, size);
        device.unmapMemory(*record->second.memory);
        return bytes;
    }

    /// Records (and drops) a device-side write of `bytes` at offset 0 of `buffer`.
    static void recordUpdate(VkBuffer buffer, const std::vector<unsigned char>& bytes) {
        // The commands are never submitted: validation compares the write with the buffer's size
        // during recording, so no queue or fence is needed.
        const VkDevice device = gpu().device;
        VkCommandPoolCreateInfo poolInfo{};
        poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        poolInfo.queueFamilyIndex = gpu().queueFamily;
        VkCommandPool pool = VK_NULL_HANDLE;
        expectSuccess(vkCreateCommandPool(device, &poolInfo, nullptr, &pool), "vkCreateCommandPool");
        VkCommandBufferAllocateInfo allocateInfo{};
        allocateInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        allocateInfo.commandPool = pool;
        allocateInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocateInfo.commandBufferCount = 1;
        VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
        expectSuccess(vkAllocateCommandBuffers(device, &allocateInfo, &commandBuffer), "vkAllocateCommandBuffers");
        VkCommandBufferBeginInfo beginInfo{};
        beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        expectSuccess(vkBeginCommandBuffer(commandBuffer, &beginInfo), "vkBeginCommandBuffer");
        // Vulkan requires the size to be a multiple of 4 and at most 65536 bytes, which the small
        // lists here satisfy. The buffer must also have been created as a transfer destination.
        vkCmdUpdateBuffer(commandBuffer, buffer, 0, bytes.size(), bytes.data());
        expectSuccess(vkEndCommandBuffer(commandBuffer), "vkEndCommandBuffer");
        // Destroying the pool also frees the command buffer allocated from it.
        vkDestroyCommandPool(device, pool, nullptr);
    }

    template <typename Element>
    static std::vector<unsigned char> listBytes(const std::vector<Element>& list) {
        // Element size times count, with no gaps: three vectors of three floats give 3 * 12 = 36
        // bytes.
        std::vector<unsigned char> bytes(sizeof(Element) * list.size());
        std::memcpy(bytes.data(), list.data(), bytes.size());
        return bytes;
    }
};

GeometryData oneTriangle() {
    GeometryData triangle;
    triangle.positions = {{-1.0f, -1.0f, 0.5f}, {1.0f, -1.0f, 0.25f}, {0.0f, 1.0f, -2.0f}};
    // Not in ascending order, so an upload that replaced the indices with 0, 1, 2 would be
    // noticed.
    triangle.indices = {2, 0, 1};
    triangle.normals = {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    triangle.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    return triangle;
}

TEST_F(GeometryUpload, OneTriangleFillsFourTightlyPackedBuffers) {
    const GeometryData triangle = oneTriangle();
    // This local hides the gpu() function inside the test; recordUpdate still reaches the device
    // through the function.
    const GpuGeometry gpu = createAndUploadIntoGpuMemory(triangle);

    EXPECT_EQ(gpu.indexCount, 3u);
    struct Expected {
        const char* name;
        VkBuffer buffer;
        std::vector<unsigned char> bytes;
    };
    const Expected buffers[] = {{"positions", gpu.positionsBuffer, listBytes(triangle.positions)},
                                {"normals", gpu.normalsBuffer, listBytes(triangle.normals)},
                                {"texture coordinates", gpu.texCoordsBuffer, listBytes(triangle.texCoords)},
                                {"indices", gpu.indicesBuffer, listBytes(triangle.indices)}};
    // Three vertices or indices each: 3 * 12 for positions and normals, 3 * 8 for texture
    // coordinates and 3 * 4 for indices. Written out as numbers, so padding in an element type
    // would fail here.
    const size_t expectedSizes[] = {36, 36, 24, 12};
    for (size_t index = 0; index < 4; ++index) {
        const Expected& expected = buffers[index];
        ASSERT_EQ(expected.bytes.size(), expectedSizes[index]) << expected.name;
        ASSERT_NE(expected.buffer, VK_NULL_HANDLE) << expected.name;
        EXPECT_EQ(bufferBytes(expected.buffer, expected.bytes.size()), expected.bytes) << expected.name;
        // The validation layer knows the buffer's size: writing exactly this many bytes must pass.
        recordUpdate(expected.buffer, expected.bytes);
    }

    destroyGpuGeometry(gpu);
    EXPECT_TRUE(internal::resourceRecords().mBufferMemories.empty()) << "every buffer and its memory released";
}

struct EmptyListCase {
    // Serves both as the member name expected in the error message and as the test's name.
    const char* list;
    void (*clear)(GeometryData&);
};

class EmptyGeometryList : public GeometryUpload, public testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyGeometryList, IsAFatalErrorBeforeAnyBufferIsMade) {
    GeometryData geometry = oneTriangle();
    GetParam().clear(geometry);
    EXPECT_TRUE(reportsFatalError([&] { createAndUploadIntoGpuMemory(geometry); },
                                  std::string("An empty GeometryData::") + GetParam().list +
                                      " vector has been passed to createAndUploadIntoGpuMemory(...)",
                                  nullptr, "VulkanGeometry"));
    // All lists have to be checked before the first allocation; otherwise an empty later list,
    // such as texCoords, could leave earlier buffers behind.
    EXPECT_TRUE(internal::resourceRecords().mBufferMemories.empty());
}

INSTANTIATE_TEST_SUITE_P(
    GeometryUpload, EmptyGeometryList,
    testing::Values(EmptyListCase{"positions", [](GeometryData& g) { g.positions.clear(); }},
                    // Both empty: the positions are tested first.
                    EmptyListCase{"positions", [](GeometryData& g) { g.positions.clear(), g.indices.clear(); }},
                    EmptyListCase{"indices", [](GeometryData& g) { g.indices.clear(); }},
                    EmptyListCase{"normals", [](GeometryData& g) { g.normals.clear(); }},
                    EmptyListCase{"texCoords", [](GeometryData& g) { g.texCoords.clear(); }}),
    [](const testing::TestParamInfo<EmptyListCase>& info) {
        // Rows 0 and 1 both expect "positions", but test names must be unique, so row 1 gets its
        // own. The index is tied to the row order above and must change if that row moves.
        return std::string(info.index == 1 ? "positionsAndIndices" : info.param.list);
    });

}  // namespace
}  // namespace vorn::test
