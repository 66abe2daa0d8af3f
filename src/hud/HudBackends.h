// ImGui's platform and renderer backends on the game's window and Vulkan context: input through
// GLFW (chained to the game's own callbacks), drawing into the framework's render pass.
#pragma once

#include <GLFW/glfw3.h>
#include <vulkan/vulkan.h>

class VulkanContext;

/// Installs ImGui's GLFW callbacks, which pass every event on to the ones installed before
/// (the `Controls`), and sets up the Vulkan backend with the context's objects.
void initHudBackends(GLFWwindow* window, const VulkanContext& vulkan);

/// Builds the font atlas, uploads it with a single-use command buffer and, once the upload has
/// finished, releases the staging buffer.
void uploadHudFontTexture(const VulkanContext& vulkan);

/// Starts an ImGui frame on the backends (input, time); the display is `extent` pixels, the
/// swapchain's, whatever size GLFW reports for the window.
void beginHudBackendFrame(VkExtent2D extent);

/// Releases the backends' objects and restores the window's previous callbacks.
void shutdownHudBackends();
