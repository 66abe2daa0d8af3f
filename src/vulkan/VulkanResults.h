// The game's one policy for Vulkan results.
// - Set-up (creating and allocating what the game draws with): any failure ends the program
//   through the fatal path, with one line naming the call and its result.
// - The frame: every result goes through `handleFrameResult`. A lost device, a fence that did not
//   signal in time and any other error are fatal; success and the results the frame expects
//   (a query not ready yet, a swapchain that is suboptimal) let it go on.
#pragma once

#include <vulkan/vulkan.h>

#include <string>

/// What the frame does with a result.
enum class FrameResultAction {
    Continue,
    Fatal,
};

/// The action for a per-frame call's result.
FrameResultAction frameResultAction(VkResult result);

/// The line a fatal result gives: "<call> failed: <result>", with what it means for a lost device
/// or a timeout. `expression` is the call as written; its name is the text before the first '('.
std::string vulkanFailureMessage(const char* expression, VkResult result);

/// Ends the program through the fatal path unless `result` is a success (VK_SUCCESS, or a
/// positive status such as VK_INCOMPLETE); a success prints the set-up's "INFO:" status line.
void requireVulkanSuccess(VkResult result, const char* expression, const char* unit, int line);

/// Acts on a per-frame result: returns it when the frame goes on, else ends the program.
VkResult handleFrameResult(VkResult result, const char* expression, const char* unit, int line);

/// Set-up call: fatal on failure.
#define VORN_REQUIRE_VK(call, unit) requireVulkanSuccess((call), #call, (unit), __LINE__)
/// Per-frame call: through the frame's one handler.
#define VORN_FRAME_VK(call, unit) handleFrameResult((call), #call, (unit), __LINE__)
