// Which format a generated lighting map is made in, given what the driver offers for the
// preferred one.
#include "passes/GeneratedMapFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the rule that picks a generated map's format from the preferred format and the feature
// flags reported for it. A 32-bit float format is kept only if it can be both linearly filtered
// and rendered to; otherwise the 16-bit format with the same number of channels takes its place.
// The flags are plain table input, so no device is queried.
constexpr VkFormatFeatureFlags kFilter = VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT;
constexpr VkFormatFeatureFlags kRender = VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT;
// Does not decide any row here: the fallbacks happen because kFilter or kRender is absent, whether
// or not this bit is set.
constexpr VkFormatFeatureFlags kSampled = VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT;

struct FormatCase {
    std::string name;
    VkFormat preferred;
    VkFormatFeatureFlags features;
    VkFormat expected;
};

class GeneratedMapFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(GeneratedMapFormatTest, PicksTheFormat) {
    EXPECT_EQ(generatedMapFormat(GetParam().preferred, GetParam().features), GetParam().expected);
}

// The one-channel row has kRender but not kFilter, so R32 becomes R16; the two-channel row has
// neither and becomes R16G16. Formats that are already 16-bit stay even with flags of 0, and so
// does the three-channel 32-bit format, so a result is not proof that the features are present.
INSTANTIATE_TEST_SUITE_P(
    Formats, GeneratedMapFormatTest,
    testing::Values(
        FormatCase{"FullFloatFilterableAndRenderableStays", VK_FORMAT_R32G32B32A32_SFLOAT,
                   kSampled | kFilter | kRender, VK_FORMAT_R32G32B32A32_SFLOAT},
        FormatCase{"FullFloatWithoutLinearFilterFallsBackToHalf", VK_FORMAT_R32G32B32A32_SFLOAT, kSampled | kRender,
                   VK_FORMAT_R16G16B16A16_SFLOAT},
        FormatCase{"FullFloatNotRenderableFallsBackToHalf", VK_FORMAT_R32G32B32A32_SFLOAT, kSampled | kFilter,
                   VK_FORMAT_R16G16B16A16_SFLOAT},
        FormatCase{"FullFloatWithNoFeaturesFallsBackToHalf", VK_FORMAT_R32G32B32A32_SFLOAT, 0,
                   VK_FORMAT_R16G16B16A16_SFLOAT},
        FormatCase{"TwoChannelFullFloatFallsBackToTwoChannelHalf", VK_FORMAT_R32G32_SFLOAT, kSampled,
                   VK_FORMAT_R16G16_SFLOAT},
        FormatCase{"OneChannelFullFloatFallsBackToOneChannelHalf", VK_FORMAT_R32_SFLOAT, kRender,
                   VK_FORMAT_R16_SFLOAT},
        FormatCase{"HalfFloatStaysEvenWithoutFeatures", VK_FORMAT_R16G16B16A16_SFLOAT, 0,
                   VK_FORMAT_R16G16B16A16_SFLOAT},
        FormatCase{"TwoChannelHalfStays", VK_FORMAT_R16G16_SFLOAT, kSampled | kFilter | kRender,
                   VK_FORMAT_R16G16_SFLOAT},
        FormatCase{"ThreeChannelFullFloatHasNoHalfCounterpartAndStays", VK_FORMAT_R32G32B32_SFLOAT, 0,
                   VK_FORMAT_R32G32B32_SFLOAT}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
