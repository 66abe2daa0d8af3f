// Buffers and images made by the framework: allocation sizes, mip chains, copies, and what
// happens with handles the framework did not make.
#include "FatalErrorExpectations.h"
#include "FrameworkFixture.h"
#include "FrameworkQueries.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace vorn::test {
namespace {

using ResourcesTest = InitializedFrameworkTest;

// The parameter is the requested buffer size in bytes.
class BufferSizeTest : public InitializedFrameworkTest, public testing::WithParamInterface<VkDeviceSize> {};

// The driver may ask for more memory than the buffer's size, for instance to round it up to an
// alignment, and by how much differs between devices. The expected size is therefore worked out
// from the driver's own answer instead of being written down.
TEST_P(BufferSizeTest, AllocatesTheLargerOfRequestAndRequirements) {
    const VkDeviceSize size = GetParam();
    const VkBuffer buffer = vornCreateHostCoherentBufferWithBackingMemory(size, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(gpu().device, buffer, &requirements);
    EXPECT_EQ(vorn::internal::bufferAllocationSize(buffer), std::max(size, requirements.size));

    // The whole requested range can be written and read back.
    std::vector<uint8_t> data(size);
    // Counts 1, 2, … 255, 0, 1 and so on, as the byte wraps around. Starting at 1 means that even
    // the one-byte case writes something other than zero, so untouched zeroed memory cannot pass
    // for a successful copy.
    std::iota(data.begin(), data.end(), uint8_t{1});
    vornCopyDataIntoHostCoherentBuffer(buffer, data.data(), data.size());
    EXPECT_EQ(vorn::internal::readHostCoherentBuffer(buffer, size), data);
    vornDestroyHostCoherentBufferAndItsBackingMemory(buffer);
    // The handle no longer names a buffer, and a size of zero shows that the framework's record
    // went away together with the memory.
    EXPECT_EQ(vorn::internal::bufferAllocationSize(buffer), 0u);
}

// The sizes run from the smallest possible one to 64 KiB. 100 is not a multiple of any larger
// power of two than 4, and 4099 lies three bytes past 4096, so both are likely to be rounded up;
// 256 and 65536 are powers of two.
INSTANTIATE_TEST_SUITE_P(Sizes, BufferSizeTest, testing::Values(1, 100, 256, 4099, 65536),
                         [](const testing::TestParamInfo<VkDeviceSize>& info) {
                             // Gives names such as 1Byte and 4099Bytes. GoogleTest requires them
                             // to be unique within the suite and free of spaces and punctuation.
                             return std::to_string(info.param) + (info.param == 1 ? "Byte" : "Bytes");
                         });

// The limit is the allocated size, not the 16 bytes requested: if the driver rounds the allocation
// up to 64, a copy of 17 bytes still fits and only 65 is refused. So the test asks for the
// allocated size and goes one byte beyond it. The message is built from the same two numbers, as
// they depend on the device.
TEST_F(ResourcesTest, CopyLargerThanTheBufferIsFatal) {
    const VkBuffer buffer = vornCreateHostCoherentBufferWithBackingMemory(16, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    const VkDeviceSize allocated = vorn::internal::bufferAllocationSize(buffer);
    const std::vector<uint8_t> data(allocated + 1, 0xAB);
    EXPECT_TRUE(reportsFatalError([&] { vornCopyDataIntoHostCoherentBuffer(buffer, data.data(), data.size()); },
                                  "Data of size[" + std::to_string(data.size()) +
                                      "] does not fit into the buffer's memory of size[" + std::to_string(allocated) +
                                      "] in vornCopyDataIntoHostCoherentBuffer(...)"));
    // The refused copy leaves the buffer alive, so it still has to be released here.
    vornDestroyHostCoherentBufferAndItsBackingMemory(buffer);
}

/// A buffer made behind the framework's back.
VkBuffer createForeignBuffer() {
    // No memory is allocated or bound, so the handle is valid for Vulkan but has no record in the
    // framework. The caller has to see to its destruction.
    VkBufferCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = 64;
    info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    VkBuffer buffer = VK_NULL_HANDLE;
    expectSuccess(vkCreateBuffer(gpu().device, &info, nullptr, &buffer), "vkCreateBuffer");
    return buffer;
}

// An unknown handle is not fatal, unlike a null one: both calls print a message and return. The
// comparison covers the whole output, with prefix and line break, so any additional line would
// fail it too. There is no vkDestroyBuffer at the end because the framework has destroyed the
// buffer by then, and a second call would be invalid.
TEST_F(ResourcesTest, ForeignBufferCopyPrintsAnErrorAndDestroyWarnsButStillDestroys) {
    const VkBuffer buffer = createForeignBuffer();
    const uint32_t data = 42;
    EXPECT_EQ(captureStdout([&] { vornCopyDataIntoHostCoherentBuffer(buffer, &data, sizeof(data)); }),
              "ERROR:   Couldn't find backing memory for the given VkBuffer => Can't copy data. Have you created the "
              "buffer via vornCreateHostCoherentBufferWithBackingMemory(...)?\n");
    // Not destroying it would show up as a leak when the device goes.
    EXPECT_EQ(captureStdout([&] { vornDestroyHostCoherentBufferAndItsBackingMemory(buffer); }),
              "WARNING: VkDeviceMemory for the given VkBuffer not found. Are you sure that you have created this buffer "
              "with vornCreateHostCoherentBufferWithBackingMemory(...)? Are you sure that you haven't already "
              "destroyed this VkBuffer?\n");
}

TEST_F(ResourcesTest, ForeignImageDestroyWarnsButStillDestroys) {
    VkImage image = VK_NULL_HANDLE;
    {
        TestImage foreign(4, 4, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_USAGE_SAMPLED_BIT);
        // Keeps the handle for the call, apart from the object that owns the image.
        image = foreign.handle;
        EXPECT_EQ(captureStdout([&] { vornDestroyImageAndItsBackingMemory(image); }),
                  "WARNING: VkDeviceMemory for the given VkImage not found. Are you sure that you have created this "
                  "buffer with vornCreateImageWithBackingMemory(...)? Are you sure that you haven't already destroyed "
                  "this VkImage?\n");
        // The image is already gone, so its handle must not stay behind in foreign and be
        // destroyed a second time at the end of the scope.
        foreign.handle = VK_NULL_HANDLE;  // destroyed by the framework
    }
}

// Null is refused with a fatal error before anything is copied or destroyed. Each message names
// the function that was called, so the three cases cannot be satisfied by one shared text.
TEST_F(ResourcesTest, NullHandlesAreFatal) {
    const uint32_t data = 1;
    EXPECT_TRUE(reportsFatalError([&] { vornCopyDataIntoHostCoherentBuffer(VK_NULL_HANDLE, &data, 4); },
                                  "Invalid buffer handle passed to vornCopyDataIntoHostCoherentBuffer(...)"));
    EXPECT_TRUE(reportsFatalError([] { vornDestroyHostCoherentBufferAndItsBackingMemory(VK_NULL_HANDLE); },
                                  "Invalid buffer handle passed to vornDestroyHostCoherentBufferAndItsBackingMemory(...)"));
    EXPECT_TRUE(reportsFatalError([] { vornDestroyImageAndItsBackingMemory(VK_NULL_HANDLE); },
                                  "Invalid image handle passed to vornDestroyImageAndItsBackingMemory(...)"));
}

// Creation and destruction give different hints once the framework is gone: the first asks for
// vornInitFramework, the second says not to call vornDestroyFramework too early. The test goes on
// using gpu().device after vornDestroyFramework, so it depends on the device outliving the
// framework.
TEST_F(ResourcesTest, AfterDestroyCreationAndDestructionReportTheirMessages) {
    vornDestroyFramework();
    EXPECT_TRUE(reportsFatalError([] { vornCreateHostCoherentBufferWithBackingMemory(32, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT); },
                                  "Framework not initialized. Ensure to invoke vornInitFramework beforehand!"));
    // The guard stands before the record lookup, so any handle shows it.
    const VkBuffer buffer = createForeignBuffer();
    EXPECT_TRUE(reportsFatalError([&] { vornDestroyHostCoherentBufferAndItsBackingMemory(buffer); },
                                  "Framework not initialized. Ensure to not invoke vornDestroyFramework beforehand!"));
    // Here the guard stops the call before it reaches the buffer, unlike the foreign-buffer test
    // above, so the test has to destroy it itself.
    vkDestroyBuffer(gpu().device, buffer, nullptr);
}

// An extent with the length its full mip chain should have: halving the larger side down to 1
// gives floor(log2(max(width, height))) + 1 levels.
struct ImageCase {
    uint32_t width;
    uint32_t height;
    uint32_t mipLevels;
};

class ImageMipTest : public InitializedFrameworkTest, public testing::WithParamInterface<ImageCase> {};

// The view of the last level is only valid if the image has the full chain.
TEST_P(ImageMipTest, HasTheFullMipChain) {
    const ImageCase& image = GetParam();
    const VkImage handle = vornCreateImageWithBackingMemory(image.width, image.height, VK_FORMAT_R8G8B8A8_SRGB,
                                                            VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT);
    // Pins the exact length as the framework computes it, while the view below checks the image
    // itself, which must have at least that many levels.
    EXPECT_EQ(vorn::internal::fullMipChainLength(image.width, image.height), image.mipLevels);
    VkImageViewCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = handle;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = VK_FORMAT_R8G8B8A8_SRGB;
    // Selects only the last level, counted from zero: for 1024 × 512 that is level 10, which
    // measures 1 × 1.
    info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, image.mipLevels - 1, 1, 0, 1};
    VkImageView view = VK_NULL_HANDLE;
    expectSuccess(vkCreateImageView(gpu().device, &info, nullptr, &view), "vkCreateImageView");
    vkDestroyImageView(gpu().device, view, nullptr);
    vornDestroyImageAndItsBackingMemory(handle);
}

// 1024 is 2 to the power 10, which gives 11 levels. 300 lies between 256 and 512, which gives 8 +
// 1 = 9, while its shorter side of 200 would give only 8, so this case shows that the larger side
// decides. 1 × 1 is the lower bound, with a single level.
INSTANTIATE_TEST_SUITE_P(Extents, ImageMipTest,
                         testing::Values(ImageCase{1024, 512, 11}, ImageCase{1, 1, 1}, ImageCase{300, 200, 9}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Vulkan allows a cube view only on a square image made with the cube-compatible flag and at least
// six layers. Creating the view thus checks that the layer count and the flag, the two optional
// last arguments, reach the image.
TEST_F(ResourcesTest, CubeCompatibleImageWithSixLayers) {
    const VkImage cube = vornCreateImageWithBackingMemory(64, 64, VK_FORMAT_R8G8B8A8_SRGB, VK_IMAGE_USAGE_SAMPLED_BIT, 6,
                                                          VK_IMAGE_CREATE_CUBE_COMPATIBLE_BIT);
    VkImageViewCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = cube;
    info.viewType = VK_IMAGE_VIEW_TYPE_CUBE;
    info.format = VK_FORMAT_R8G8B8A8_SRGB;
    // All six layers, one per face, and every level from 0 on, however many the image has: the
    // chain's length is the concern of the mip tests above.
    info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, VK_REMAINING_MIP_LEVELS, 0, 6};
    VkImageView view = VK_NULL_HANDLE;
    expectSuccess(vkCreateImageView(gpu().device, &info, nullptr, &view), "vkCreateImageView");
    vkDestroyImageView(gpu().device, view, nullptr);
    vornDestroyImageAndItsBackingMemory(cube);
}

}  // namespace
}  // namespace vorn::test
