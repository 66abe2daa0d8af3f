// The extent the 3-D scene is drawn at: the window's, scaled.
#pragma once

#include <cstdint>

#include <vulkan/vulkan.h>

/// `width` x `height` times `scale`, each side rounded to the nearest pixel and at least 1.
VkExtent2D scaledSceneExtent(int32_t width, int32_t height, float scale);
