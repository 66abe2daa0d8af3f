// The extent the 3-D scene is drawn at: the window's, scaled.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

/// `width` x `height` times `scale`, each side rounded to the nearest pixel and at least 1.
VkExtent2D scaledSceneExtent(int32_t width, int32_t height, float scale);

/// The scene as one frame draws it: the share of the window's width and height, and the extent
/// that gives. The frame hands it to every pass that draws or reads the scene.
struct SceneFrame {
    float scale = 1.0f;
    VkExtent2D extent{1, 1};
};
