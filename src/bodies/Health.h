// Hit points of the ship and the obstacle containers, with the owner's change and death handlers.
#pragma once

#include <functional>

class Health {
public:
    /// current = clamp(current − amount, 0, maximum); then onDeath at 0 or below, else onChange.
    /// A NaN amount is ignored; positive infinity kills.
    void damage(float amount);
    /// current = clamp(value, 0, maximum); onDeath at 0 or below (onChange is not called).
    /// A NaN value is ignored.
    void setCurrent(float value);

    float current() const { return currentValue; }
    float maximum() const { return maximumValue; }

    std::function<void()> onChange;  ///< after damage that leaves the owner alive
    std::function<void()> onDeath;   ///< when current reaches 0 or less

private:
    float clampToRange(float value) const;

    float currentValue = 10000.0f;
    float maximumValue = 10000.0f;
};
