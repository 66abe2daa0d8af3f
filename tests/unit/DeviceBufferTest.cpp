/*
 * Checks the search for a Vulkan memory type against a made-up list of types, so no device is
 * needed. Each case gives a mask of allowed types and the required properties, and expects the
 * lowest fitting index or no value.
 */
#include "vulkan/DeviceBuffer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

// Zero-initialization starts the count at 0; each flag set then fills the next slot and raises the
// count, so list order becomes type index.
VkPhysicalDeviceMemoryProperties memoryTypes(std::initializer_list<VkMemoryPropertyFlags> flags) {
    VkPhysicalDeviceMemoryProperties properties{};
    for (VkMemoryPropertyFlags typeFlags : flags) {
        properties.memoryTypes[properties.memoryTypeCount++].propertyFlags = typeFlags;
    }
    return properties;
}

constexpr VkMemoryPropertyFlags kDeviceLocal = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
constexpr VkMemoryPropertyFlags kHostVisible = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
constexpr VkMemoryPropertyFlags kHostCoherent = VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;

struct MemoryTypeCase {
    const char* name;
    uint32_t typeBits;
    VkMemoryPropertyFlags required;
    std::optional<uint32_t> expected;
};

class MemoryTypeSearch : public testing::TestWithParam<MemoryTypeCase> {};

TEST_P(MemoryTypeSearch, TakesTheFirstAllowedTypeWithEveryRequiredProperty) {
    const VkPhysicalDeviceMemoryProperties properties =
        memoryTypes({kDeviceLocal, kHostVisible, kHostVisible | kHostCoherent, kDeviceLocal | kHostVisible});
    EXPECT_EQ(findMemoryTypeIndex(properties, GetParam().typeBits, GetParam().required), GetParam().expected);
}

// Bit i of the mask allows type i. 0xE rules out type 0, leaving type 3 as the first device-local
// one; 0xFFFFFFF0 allows only indices from 4 up, beyond the four types that exist.
INSTANTIATE_TEST_SUITE_P(
    DeviceBuffer, MemoryTypeSearch,
    testing::Values(MemoryTypeCase{"DeviceLocalIsTypeZero", 0xF, kDeviceLocal, 0u},
                    MemoryTypeCase{"DeviceLocalOutsideTypeZero", 0xE, kDeviceLocal, 3u},
                    MemoryTypeCase{"HostVisibleAndCoherent", 0xF, kHostVisible | kHostCoherent, 2u},
                    MemoryTypeCase{"NothingRequiredTakesTypeZero", 0xF, 0, 0u},
                    MemoryTypeCase{"CoherentNotAmongTheAllowed", 0x3, kHostCoherent, std::nullopt},
                    MemoryTypeCase{"NoTypeAllowed", 0x0, 0, std::nullopt},
                    MemoryTypeCase{"OnlyTypesPastTheCountAllowed", 0xFFFFFFF0, kDeviceLocal, std::nullopt}),
    [](const testing::TestParamInfo<MemoryTypeCase>& info) { return info.param.name; });

}  // namespace
