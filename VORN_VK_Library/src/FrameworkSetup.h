// The steps of vornInitFramework and vornDestroyFramework, one source file each. Internal.
#pragma once

#include "FrameworkState.h"

/// The framework messenger's callback: one line per message, never aborts the call.
VKAPI_ATTR VkBool32 VKAPI_CALL vornDebugMessengerCallback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                          VkDebugUtilsMessageTypeFlagsEXT types,
                                                          const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                          void* userData);

namespace vorn::internal {

/// The argument checks of vornInitFramework, in their order; the first failure is fatal.
void validateInitArguments(VkInstance instance, VkSurfaceKHR surface, VkPhysicalDevice physicalDevice,
                           VkDevice device, VkQueue queue, const VornSwapchainConfig& config);

/// Loads the debug-utils entry points for the instance and creates the framework's messenger.
void createDebugMessenger(FrameworkState& state);
void destroyDebugMessenger(FrameworkState& state);

/// Warns when the surface's current extent differs from the configured one.
void warnOnSurfaceExtentMismatch(const FrameworkState& state);

/// Image views and clear values of every swapchain image, the render pass and the framebuffers.
void createSwapchainAttachments(FrameworkState& state);
void releaseSwapchainAttachments(FrameworkState& state);
/// The views, clear values and framebuffers of a new swapchain in the configuration, for the render
/// passes made before (its formats must be theirs).
void recreateSwapchainImages(FrameworkState& state);

/// The built-in pipeline, made from GLSL held in memory (glslang must be started).
vk::Pipeline createBuiltInPipeline();

}  // namespace vorn::internal
