#include "passes/TessellationLevel.h"

#include <algorithm>
#include <cmath>

uint8_t tessellationLevelAtScale(uint8_t level, float renderScale) {
    const auto chosen = static_cast<float>(std::max<uint8_t>(level, 1));
    if (!(renderScale < 1.0f)) {
        return static_cast<uint8_t>(chosen);  // full resolution (or a scale that is not a number)
    }
    // The small allowance keeps a product such as 3 x (2/3) from rounding up past 2.
    const float scaled = std::ceil(chosen * std::max(renderScale, 0.0f) - 1e-4f);
    return static_cast<uint8_t>(std::clamp(scaled, 1.0f, chosen));
}
