// Threshold-force events per pair of actors: the normal impulses of a step are summed over all of
// the pair's contacts, and a pair is reported on the first step whose sum exceeds the smaller of
// the two actors' thresholds times the step, after a step that did not (or had no contact).
#pragma once

#include <map>
#include <utility>
#include <vector>

class ContactThresholds {
public:
    /// Two actors in a fixed order, so either order of the bodies gives the same key.
    using PairKey = std::pair<const void*, const void*>;
    static PairKey makeKey(const void* a, const void* b);

    /// Adds impulses of the pair on the current step; thresholds are forces (+inf: none set).
    void add(const PairKey& key, float impulse, float thresholdA, float thresholdB);
    /// Ends the step: the pairs that exceed now but did not on the step before, in the order they
    /// were first added. Pairs without contact on this step are forgotten, so they re-arm.
    std::vector<PairKey> finishStep(float dt);
    /// Drops every pair of a removed actor.
    void forget(const void* actor);

private:
    struct Sum {
        float impulse = 0.0f;
        float threshold = 0.0f;
    };

    std::vector<PairKey> order;
    std::map<PairKey, Sum> sums;
    std::map<PairKey, bool> exceededBefore;
};
