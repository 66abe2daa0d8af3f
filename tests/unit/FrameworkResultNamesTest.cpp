// Names of Vulkan results as the result check prints them.
#include "Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text that vornVkResultToString gives for a result code: the enumerator's own name
// when the code is known, otherwise its number in decimal. Known codes come from a table, while
// unknown ones have a separate test because their text lives in storage that the next such call
// reuses.
struct KnownResult {
    VkResult result;
    const char* name;
};

class ResultNameTest : public testing::TestWithParam<KnownResult> {};

TEST_P(ResultNameTest, IsTheEnumeratorName) {
    // Compares characters rather than pointers, since the function returns a C string.
    EXPECT_STREQ(vornVkResultToString(GetParam().result), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultNameTest,
    testing::Values(KnownResult{VK_SUCCESS, "VK_SUCCESS"}, KnownResult{VK_INCOMPLETE, "VK_INCOMPLETE"},
                    KnownResult{VK_ERROR_DEVICE_LOST, "VK_ERROR_DEVICE_LOST"},
                    KnownResult{VK_ERROR_UNKNOWN, "VK_ERROR_UNKNOWN"},
                    KnownResult{VK_SUBOPTIMAL_KHR, "VK_SUBOPTIMAL_KHR"},
                    KnownResult{VK_ERROR_OUT_OF_DATE_KHR, "VK_ERROR_OUT_OF_DATE_KHR"},
                    KnownResult{VK_ERROR_INVALID_SHADER_NV, "VK_ERROR_INVALID_SHADER_NV"},
                    KnownResult{VK_PIPELINE_COMPILE_REQUIRED_EXT, "VK_PIPELINE_COMPILE_REQUIRED_EXT"}),
    [](const testing::TestParamInfo<KnownResult>& info) { return std::string(info.param.name); });

TEST(ResultNameTest, UnknownValuesAreDecimalTextInOneSharedString) {
    const char* first = vornVkResultToString(static_cast<VkResult>(-12345));
    EXPECT_STREQ(first, "-12345");
    // Copied before the next conversion, because first points into the shared text and will read
    // "777" afterwards.
    const std::string firstCopy = first;

    // Shorter than the text before it, so leftovers would show: "777" written over "-12345"
    // without a new end would read "777345".
    const char* second = vornVkResultToString(static_cast<VkResult>(777));
    EXPECT_STREQ(second, "777");
    // One static text: the second conversion overwrites the first.
    EXPECT_EQ(static_cast<const void*>(first), static_cast<const void*>(second));
    EXPECT_EQ(firstCopy, "-12345");
}

}  // namespace
