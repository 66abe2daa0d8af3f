// The shadow sampler filters linearly only where the depth format allows it, and its mipmap
// mode never asks for more filtering than the format offers.
#include "passes/ShadowSampler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FilterCase {
    const char* name;
    VkFilter wanted;
    bool formatFilterable;
    VkFilter filter;
    VkSamplerMipmapMode mipmapMode;
};

class ShadowSamplerFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(ShadowSamplerFilterTest, FilterAndMipmapModeReachTheSampler) {
    const FilterCase& c = GetParam();
    const VkSamplerCreateInfo info = shadowSamplerCreateInfo(chooseShadowMapFiltering(c.wanted, c.formatFilterable));
    EXPECT_EQ(info.magFilter, c.filter);
    EXPECT_EQ(info.minFilter, c.filter);
    EXPECT_EQ(info.mipmapMode, c.mipmapMode);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ShadowSamplerFilterTest,
    testing::Values(FilterCase{"LinearOnAFilterableFormat", VK_FILTER_LINEAR, true, VK_FILTER_LINEAR,
                               VK_SAMPLER_MIPMAP_MODE_LINEAR},
                    FilterCase{"LinearWantedButFormatNotFilterable", VK_FILTER_LINEAR, false, VK_FILTER_NEAREST,
                               VK_SAMPLER_MIPMAP_MODE_NEAREST},
                    FilterCase{"NearestWantedOnAFilterableFormat", VK_FILTER_NEAREST, true, VK_FILTER_NEAREST,
                               VK_SAMPLER_MIPMAP_MODE_NEAREST},
                    FilterCase{"NearestWantedFormatNotFilterable", VK_FILTER_NEAREST, false, VK_FILTER_NEAREST,
                               VK_SAMPLER_MIPMAP_MODE_NEAREST}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ShadowSamplerTest, OutsideTheMapNothingIsInShadow) {
    // A border of depth 1 (opaque white) is the far plane: every receiver is in front of it.
    const VkSamplerCreateInfo info = shadowSamplerCreateInfo(chooseShadowMapFiltering(VK_FILTER_LINEAR, true));
    EXPECT_EQ(info.addressModeU, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER);
    EXPECT_EQ(info.addressModeV, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER);
    EXPECT_EQ(info.borderColor, VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE);
    EXPECT_EQ(info.compareEnable, VK_FALSE);
}

}  // namespace
