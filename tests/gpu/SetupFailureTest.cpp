// A Vulkan call that fails while the game sets itself up ends the program through the fatal path:
// one line "ERROR: <call> failed: <result> (in <unit> at line #<n>)", then the exception that main
// turns into exit status 1. The failure is a real one of the device, made without breaking
// anything the validation layer checks: a buffer one byte larger than the largest the device says
// it can make (VK_KHR_maintenance4's maxBufferSize, a limit a Vulkan 1.1 program is not held to),
// which lavapipe refuses with VK_ERROR_OUT_OF_DEVICE_MEMORY.
#include "FatalErrorExpectations.h"
#include "GameContextFixture.h"
#include "vulkan/DeviceBuffer.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace vorn::test {
namespace {

bool supportsExtension(VkPhysicalDevice physicalDevice, const char* name) {
    uint32_t count = 0;
    vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> extensions(count);
    vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, extensions.data());
    for (const VkExtensionProperties& extension : extensions) {
        if (std::strcmp(extension.extensionName, name) == 0) {
            return true;
        }
    }
    return false;
}

VkDeviceSize largestBufferSize(VkPhysicalDevice physicalDevice) {
    VkPhysicalDeviceMaintenance4PropertiesKHR maintenance4{};
    maintenance4.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_4_PROPERTIES_KHR;
    VkPhysicalDeviceProperties2 properties{};
    properties.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
    properties.pNext = &maintenance4;
    vkGetPhysicalDeviceProperties2(physicalDevice, &properties);
    return maintenance4.maxBufferSize;
}

size_t errorLines(const std::string& output) {
    std::istringstream lines(output);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.rfind("ERROR:", 0) == 0 ? 1 : 0;
    }
    return count;
}

using SetupFailure = GameContextTest;

TEST_F(SetupFailure, ABufferTheDeviceCannotMakeEndsWithTheCallAndItsResult) {
    if (!supportsExtension(context->physicalDevice, VK_KHR_MAINTENANCE_4_EXTENSION_NAME)) {
        GTEST_SKIP() << "the device does not say how large a buffer it can make";
    }
    const VkDeviceSize tooLarge = largestBufferSize(context->physicalDevice) + 1;

    DeviceBuffer buffer;
    std::string output;
    EXPECT_TRUE(reportsFatalError(
        [&] {
            context->createBuffer(VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT,
                                  VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, &buffer,
                                  tooLarge);
        },
        "vkCreateBuffer failed: VK_ERROR_OUT_OF_DEVICE_MEMORY", &output, "Vulkan"));
    EXPECT_EQ(errorLines(output), 1u) << output;
}

}  // namespace
}  // namespace vorn::test
