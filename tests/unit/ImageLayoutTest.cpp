/*
 * Checks the access masks that layoutTransitionAccess gives for a change of image layout. Every
 * row of the table runs through the one parameterized test, which compares both masks for
 * equality, so an extra bit fails just as a missing one does. The layout constants feed the table
 * and layoutName alike, and layoutName's strings make up the test names.
 */
#include "vulkan/ImageLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows fill the fields by position. The two layouts share a type, and so do the two masks, so a
// swapped pair still compiles and merely tests something else.
struct TransitionCase {
    VkImageLayout oldLayout;
    VkImageLayout newLayout;
    // Zero where the old layout leaves no access to wait for, as from kUndefined to kColor.
    VkAccessFlags source;
    VkAccessFlags destination;
};

class LayoutTransition : public testing::TestWithParam<TransitionCase> {};

TEST_P(LayoutTransition, WaitsForTheOldUsersAndBlocksTheNewOnes) {
    const LayoutTransitionAccess access = layoutTransitionAccess(GetParam().oldLayout, GetParam().newLayout);
    // The layouts stream as plain enum numbers; the readable names are in the test's name.
    EXPECT_EQ(access.source, GetParam().source) << GetParam().oldLayout << " -> " << GetParam().newLayout;
    EXPECT_EQ(access.destination, GetParam().destination) << GetParam().oldLayout << " -> " << GetParam().newLayout;
}

constexpr VkImageLayout kUndefined = VK_IMAGE_LAYOUT_UNDEFINED;
constexpr VkImageLayout kGeneral = VK_IMAGE_LAYOUT_GENERAL;
constexpr VkImageLayout kColor = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
constexpr VkImageLayout kDepth = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
constexpr VkImageLayout kShaderRead = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
constexpr VkImageLayout kTransferSrc = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
constexpr VkImageLayout kTransferDst = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
// An image in this layout may hold data the host wrote, hence the host write expected as its
// source.
constexpr VkImageLayout kPreinitialized = VK_IMAGE_LAYOUT_PREINITIALIZED;
constexpr VkImageLayout kPresent = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;

// Case names read "<old>To<new>"; every pair appears once.
const char* layoutName(VkImageLayout layout) {
    switch (layout) {
        case kUndefined: return "Undefined";
        case kGeneral: return "General";
        case kColor: return "Color";
        case kDepth: return "Depth";
        case kShaderRead: return "ShaderRead";
        case kTransferSrc: return "TransferSrc";
        case kTransferDst: return "TransferDst";
        case kPreinitialized: return "Preinitialized";
        case kPresent: return "Present";
        // Two rows that differ only in layouts without a case here would get the same test name,
        // which GoogleTest rejects, so a new layout in the table needs its own case.
        default: return "OtherLayout";
    }
}

constexpr VkAccessFlags kColorWrite = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
constexpr VkAccessFlags kDepthWrite = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
// The suffix keeps this mask apart from kShaderRead, which is the layout.
constexpr VkAccessFlags kShaderReadAccess = VK_ACCESS_SHADER_READ_BIT;
constexpr VkAccessFlags kTransferRead = VK_ACCESS_TRANSFER_READ_BIT;
constexpr VkAccessFlags kTransferWrite = VK_ACCESS_TRANSFER_WRITE_BIT;
constexpr VkAccessFlags kHostWrite = VK_ACCESS_HOST_WRITE_BIT;

// A row reads old layout, new layout, source, destination: from kColor to kDepth the source is the
// colour write and the destination the depth write.
INSTANTIATE_TEST_SUITE_P(
    ImageLayout, LayoutTransition,
    testing::Values(
        // Source access by old layout.
        TransitionCase{kUndefined, kTransferDst, 0, kTransferWrite},
        TransitionCase{kColor, kTransferSrc, kColorWrite, kTransferRead},
        TransitionCase{kDepth, kTransferSrc, kDepthWrite, kTransferRead},
        TransitionCase{kShaderRead, kColor, kShaderReadAccess, kColorWrite},
        TransitionCase{kTransferSrc, kTransferDst, kTransferRead, kTransferWrite},
        TransitionCase{kTransferDst, kTransferSrc, kTransferWrite, kTransferRead},
        TransitionCase{kPreinitialized, kTransferSrc, kHostWrite, kTransferRead},
        TransitionCase{kGeneral, kTransferDst, 0, kTransferWrite},
        TransitionCase{kPresent, kColor, 0, kColorWrite},
        // Destination access by new layout.
        TransitionCase{kUndefined, kColor, 0, kColorWrite},
        TransitionCase{kUndefined, kDepth, 0, kDepthWrite},
        TransitionCase{kColor, kDepth, kColorWrite, kDepthWrite},
        TransitionCase{kUndefined, kGeneral, 0, 0},
        TransitionCase{kColor, kPresent, kColorWrite, 0},
        // Sampling after an unknown writer assumes the host or a copy filled the image.
        TransitionCase{kUndefined, kShaderRead, kHostWrite | kTransferWrite, kShaderReadAccess},
        TransitionCase{kGeneral, kShaderRead, kHostWrite | kTransferWrite, kShaderReadAccess},
        TransitionCase{kTransferDst, kShaderRead, kTransferWrite, kShaderReadAccess},
        TransitionCase{kColor, kShaderRead, kColorWrite, kShaderReadAccess}),
    [](const testing::TestParamInfo<TransitionCase>& info) {
        // The first part has to be a std::string, since two character pointers can't be added. The
        // first row becomes "UndefinedToTransferDst".
        return std::string(layoutName(info.param.oldLayout)) + "To" + layoutName(info.param.newLayout);
    });

}  // namespace
