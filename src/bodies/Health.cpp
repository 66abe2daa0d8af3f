#include "bodies/Health.h"

#include <algorithm>
#include <cmath>

float Health::clampToRange(float value) const {
    return std::min(std::max(value, 0.0f), maximumValue);
}

void Health::damage(float amount) {
    // A NaN would leave current NaN: neither alive nor dead, and every later hit NaN too.
    if (std::isnan(amount)) {
        return;
    }
    currentValue = clampToRange(currentValue - amount);
    if (onDeath && currentValue <= 0.0f) {
        onDeath();
        return;
    }
    if (onChange) {
        onChange();
    }
}

void Health::setCurrent(float value) {
    if (std::isnan(value)) {
        return;
    }
    currentValue = clampToRange(value);
    if (onDeath && currentValue <= 0.0f) {
        onDeath();
    }
}
