// Framework pieces that need no device: mip chain length, the messenger callback, fixed answers.
#include "FatalErrorExpectations.h"
#include "FrameworkQueries.h"
#include "FrameworkSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks framework helpers against known answers, with no Vulkan instance or device set up. Two
// tables drive parameterized tests: a row holds the input and the expected answer, and a lambda
// turns the row into the test's name. Extents go straight to fullMipChainLength, while severities
// go to the messenger callback inside captureStdout, so that both its printed text and its return
// value can be compared. The last test needs no table, as the extension list and the version text
// do not depend on input.
struct MipCase {
    uint32_t width;
    uint32_t height;
    uint32_t levels;
};

class MipChainTest : public testing::TestWithParam<MipCase> {};

// The larger side decides: 1024x512 halves ten times to reach 1, which with the base level makes
// 11, and swapping the sides changes nothing. Halving rounds down, so 1025 also gives 11 and 1023
// gives 10. An extent of 0x0 still yields one level.
TEST_P(MipChainTest, FullChainDownToOnePixel) {
    EXPECT_EQ(vorn::internal::fullMipChainLength(GetParam().width, GetParam().height), GetParam().levels);
}

INSTANTIATE_TEST_SUITE_P(Extents, MipChainTest,
                         testing::Values(MipCase{1024, 512, 11}, MipCase{512, 1024, 11}, MipCase{1, 1, 1},
                                         MipCase{2, 1, 2}, MipCase{1023, 1, 10}, MipCase{1025, 3, 11},
                                         MipCase{4096, 4096, 13}, MipCase{0, 0, 1}),
                         [](const testing::TestParamInfo<MipCase>& info) {
                             // Both sides go into the name because names must be unique within the
                             // suite: 1024x512 and 512x1024 are separate rows.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

struct SeverityCase {
    const char* name;
    VkDebugUtilsMessageSeverityFlagBitsEXT severity;
    const char* output;
};

class DebugMessengerCallbackTest : public testing::TestWithParam<SeverityCase> {};

TEST_P(DebugMessengerCallbackTest, PrintsOneLabelledLineAndNeverAborts) {
    VkDebugUtilsMessengerCallbackDataEXT data = {};
    data.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CALLBACK_DATA_EXT;
    data.messageIdNumber = -42;
    data.pMessageIdName = "VUID-test";
    data.pMessage = "something happened";
    // Starts as the opposite of the expected value, so the check below passes only if the
    // callback's return value was really stored.
    VkBool32 result = VK_TRUE;
    const std::string output = captureStdout([&] {
        result = vornDebugMessengerCallback(GetParam().severity, VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT, &data,
                                            nullptr);
    });
    EXPECT_EQ(output, GetParam().output);
    // VK_FALSE tells Vulkan not to abort the call that caused the message; this is expected even
    // for errors.
    EXPECT_EQ(result, VK_FALSE);
}

// Labels are padded to one width so the message columns line up. With the error and info bits both
// set, only the ERROR line is printed; with no bit set, nothing is.
INSTANTIATE_TEST_SUITE_P(
    Severities, DebugMessengerCallbackTest,
    testing::Values(
        SeverityCase{"Error", VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT,
                     "\nERROR:   messageIdNumber[-42], messageIdName[VUID-test], message[something happened]\n"},
        SeverityCase{"Warning", VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT,
                     "\nWARNING: messageIdNumber[-42], messageIdName[VUID-test], message[something happened]\n"},
        SeverityCase{"Info", VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT,
                     "\nINFO:    messageIdNumber[-42], messageIdName[VUID-test], message[something happened]\n"},
        SeverityCase{"Verbose", VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT,
                     "\nVERBOSE: messageIdNumber[-42], messageIdName[VUID-test], message[something happened]\n"},
        SeverityCase{"HighestBitWins",
                     static_cast<VkDebugUtilsMessageSeverityFlagBitsEXT>(VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT |
                                                                         VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT),
                     "\nERROR:   messageIdNumber[-42], messageIdName[VUID-test], message[something happened]\n"},
        SeverityCase{"NoSeverity", static_cast<VkDebugUtilsMessageSeverityFlagBitsEXT>(0), ""}),
    [](const testing::TestParamInfo<SeverityCase>& info) { return std::string(info.param.name); });

TEST(FrameworkFixedAnswersTest, RequiredInstanceExtensionsAndVersion) {
    uint32_t count = 0;
    const char** extensions = vornGetRequiredInstanceExtensions(count);
    // Fatal on a mismatch, so that extensions[0] is not read from an empty list.
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(extensions[0], "VK_EXT_debug_utils");
    EXPECT_EQ(vornGetFrameworkVersion(), "VORN Framework; Version VORN WS20; Step 5");
}

}  // namespace
