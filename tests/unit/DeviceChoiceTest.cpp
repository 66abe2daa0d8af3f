/*
 * Tests the choices made when setting up Vulkan, using hand-written descriptions in place of real
 * devices and surfaces. Two tables drive the choice of physical device and of surface format, and
 * a plain test covers the queue family search. In all three the first suitable entry wins; without
 * one, the device and family searches give no value, while the format choice falls back to the
 * first entry offered.
 */
#include "vulkan/DeviceChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The first flag stands for graphics, the second for presentation.
constexpr QueueFamilySupport kGraphicsOnly{true, false};
constexpr QueueFamilySupport kPresentOnly{false, true};
constexpr QueueFamilySupport kBoth{true, true};

struct DeviceCase {
    const char* name;
    std::vector<PhysicalDeviceCandidate> devices;
    std::optional<uint32_t> expected;
};

class PhysicalDeviceChoice : public testing::TestWithParam<DeviceCase> {};

TEST_P(PhysicalDeviceChoice, PicksTheFirstDeviceThatCanRunTheGame) {
    EXPECT_EQ(choosePhysicalDeviceIndex(GetParam().devices), GetParam().expected) << GetParam().name;
}

// A device qualifies only if its leading flag, non-solid fill, is true and a single family offers
// both graphics and presentation. In the split-family case device 0 has both abilities on separate
// families, so device 1 is chosen.
INSTANTIATE_TEST_SUITE_P(
    DeviceChoice, PhysicalDeviceChoice,
    testing::Values(
        DeviceCase{"NoDevices", {}, std::nullopt},
        DeviceCase{"OneCapableDevice", {{true, {kBoth}}}, 0u},
        DeviceCase{"FirstLacksNonSolidFillSecondCapable", {{false, {kBoth}}, {true, {kBoth}}}, 1u},
        DeviceCase{"GraphicsAndPresentOnDifferentFamilies",
                   {{true, {kGraphicsOnly, kPresentOnly}}, {true, {kPresentOnly, kBoth}}},
                   1u},
        DeviceCase{"FirstCapableOfSeveralWins", {{true, {kBoth}}, {true, {kBoth}}}, 0u},
        DeviceCase{"NoFamilyOfAnyDeviceQualifies", {{true, {kGraphicsOnly}}, {false, {kBoth}}}, std::nullopt},
        DeviceCase{"DeviceWithoutQueueFamilies", {{true, {}}}, std::nullopt}),
    [](const testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST(DeviceChoice, QueueFamilyIsTheFirstWithGraphicsAndPresentation) {
    EXPECT_EQ(firstGraphicsAndPresentFamily({kGraphicsOnly, kPresentOnly, kBoth, kBoth}), 2u);
    EXPECT_EQ(firstGraphicsAndPresentFamily({kBoth}), 0u);
    // Two families that cover the abilities between them do not count.
    EXPECT_EQ(firstGraphicsAndPresentFamily({kGraphicsOnly, kPresentOnly}), std::nullopt);
    EXPECT_EQ(firstGraphicsAndPresentFamily({}), std::nullopt);
}

struct FormatCase {
    const char* name;
    std::vector<VkSurfaceFormatKHR> offered;
    // Position in offered of the entry that must be chosen; it has to be in range, as the test
    // indexes with it unchecked.
    size_t expectedIndex;
};

class SurfaceFormatChoice : public testing::TestWithParam<FormatCase> {};

TEST_P(SurfaceFormatChoice, PrefersEightBitSrgbInTheSrgbColourSpace) {
    const VkSurfaceFormatKHR chosen = chooseSurfaceFormatFrom(GetParam().offered);
    const VkSurfaceFormatKHR& expected = GetParam().offered[GetParam().expectedIndex];
    EXPECT_EQ(chosen.format, expected.format) << GetParam().name;
    EXPECT_EQ(chosen.colorSpace, expected.colorSpace) << GetParam().name;
}

constexpr VkColorSpaceKHR kSrgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
constexpr VkColorSpaceKHR kLinear = VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT;

// Format and colour space must match in the same entry. If none does, entry 0 is taken even in the
// wrong colour space, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    DeviceChoice, SurfaceFormatChoice,
    testing::Values(
        FormatCase{"BgraSrgb", {{VK_FORMAT_B8G8R8A8_UNORM, kSrgb}, {VK_FORMAT_B8G8R8A8_SRGB, kSrgb}}, 1},
        FormatCase{"RgbaSrgb", {{VK_FORMAT_R8G8B8A8_UNORM, kSrgb}, {VK_FORMAT_R8G8B8A8_SRGB, kSrgb}}, 1},
        FormatCase{"RightFormatInWrongColourSpacePassedOver",
                   {{VK_FORMAT_R8G8B8A8_SRGB, kLinear}, {VK_FORMAT_B8G8R8A8_SRGB, kSrgb}},
                   1},
        FormatCase{"FirstOfTwoMatches",
                   {{VK_FORMAT_R8G8B8A8_SRGB, kSrgb}, {VK_FORMAT_B8G8R8A8_SRGB, kSrgb}},
                   0},
        FormatCase{"NoSrgbFormatTakesTheFirstOffered",
                   {{VK_FORMAT_A2B10G10R10_UNORM_PACK32, kSrgb}, {VK_FORMAT_B8G8R8A8_UNORM, kSrgb}},
                   0},
        FormatCase{"OnlyFormatInWrongColourSpace", {{VK_FORMAT_B8G8R8A8_SRGB, kLinear}}, 0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

}  // namespace
