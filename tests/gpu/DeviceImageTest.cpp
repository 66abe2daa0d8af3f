// The passes' own images: what destroying one leaves behind.
#include "GameContextFixture.h"
#include "vulkan/DeviceImage.h"

namespace vorn::test {
namespace {

using DeviceImageTest = GameContextTest;

TEST_F(DeviceImageTest, DestroyingLeavesNullHandlesThatASecondDestroySkips) {
    DeviceImageDescription description;
    description.format = VK_FORMAT_R8G8B8A8_UNORM;
    description.extent = {16, 8};
    description.usage = VK_IMAGE_USAGE_SAMPLED_BIT;
    DeviceImage image = createDeviceImage(context.get(), description);
    ASSERT_NE(image.view, VK_NULL_HANDLE);

    destroyDeviceImage(context->device, image);
    EXPECT_EQ(image.view, VK_NULL_HANDLE);
    EXPECT_EQ(image.image, VK_NULL_HANDLE);
    EXPECT_EQ(image.memory, VK_NULL_HANDLE);
    // Finds only null handles: the layer would report a handle destroyed twice.
    destroyDeviceImage(context->device, image);
}

}  // namespace
}  // namespace vorn::test
