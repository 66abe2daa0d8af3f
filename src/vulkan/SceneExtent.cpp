/*
 * Turns a window size into a draw extent, each side through one rounding helper: 1281 at 0.5 gives
 * 641.
 */
#include "vulkan/SceneExtent.h"

#include <algorithm>
#include <cmath>

namespace {
uint32_t scaledSide(int32_t side, float scale) {
    // The floor of 1 matters because Vulkan accepts no zero-sized image.
    return static_cast<uint32_t>(std::max(1L, std::lround(static_cast<double>(side) * scale)));
}
}  // namespace

VkExtent2D scaledSceneExtent(int32_t width, int32_t height, float scale) {
    return {scaledSide(width, scale), scaledSide(height, scale)};
}
