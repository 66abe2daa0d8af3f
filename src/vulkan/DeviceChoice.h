// The choices behind device and surface set-up, as pure functions over what Vulkan reported.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <vulkan/vulkan.h>

/// What one queue family offers for the game's single queue.
struct QueueFamilySupport {
    bool graphics = false;
    bool present = false;  ///< can present to the window's surface
};

/// What decides whether a physical device can run the game.
struct PhysicalDeviceCandidate {
    bool fillModeNonSolid = false;
    std::vector<QueueFamilySupport> queueFamilies;
};

/// The first family, in order, with graphics and presentation together.
std::optional<uint32_t> firstGraphicsAndPresentFamily(const std::vector<QueueFamilySupport>& families);

/// The first device with non-solid fill modes and a family that does graphics and presentation.
std::optional<uint32_t> choosePhysicalDeviceIndex(const std::vector<PhysicalDeviceCandidate>& devices);

/// The first 8-bit sRGB format (BGRA or RGBA) in the sRGB non-linear colour space, else the first
/// format offered. `formats` must not be empty.
VkSurfaceFormatKHR chooseSurfaceFormatFrom(const std::vector<VkSurfaceFormatKHR>& formats);
