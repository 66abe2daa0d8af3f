/*
 * Collects impulses per pair during a step and turns them into rising events when the step ends.
 * Calls to add fill sums and order; finishStep judges each pair, keeps the results in
 * exceededBefore for the next step and empties both. Keys must come from makeKey, or the two
 * orders of a pair would be summed apart.
 */
#include "physics/ContactThresholds.h"

#include <algorithm>
#include <functional>

ContactThresholds::PairKey ContactThresholds::makeKey(const void* a, const void* b) {
    // std::less orders pointers to unrelated objects consistently; a plain < does not promise
    // that.
    return std::less<const void*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
}

void ContactThresholds::add(const PairKey& key, float impulse, float thresholdA, float thresholdB) {
    auto [entry, inserted] = sums.try_emplace(key);
    if (inserted) {
        order.push_back(key);
        // The first add of a step fixes the pair's threshold; later ones only add impulse.
        entry->second.threshold = std::min(thresholdA, thresholdB);
    }
    entry->second.impulse += impulse;
}

std::vector<ContactThresholds::PairKey> ContactThresholds::finishStep(float dt) {
    std::vector<PairKey> rising;
    std::map<PairKey, bool> exceededNow;
    for (const PairKey& key : order) {
        const Sum& sum = sums[key];
        // Mean normal force over the step above the threshold; an unset (+inf) one never is.
        const bool exceeds = sum.impulse > sum.threshold * dt;
        auto before = exceededBefore.find(key);
        if (exceeds && (before == exceededBefore.end() || !before->second)) {
            rising.push_back(key);
        }
        exceededNow[key] = exceeds;
    }
    exceededBefore = std::move(exceededNow);
    order.clear();
    sums.clear();
    return rising;
}

void ContactThresholds::forget(const void* actor) {
    for (auto it = exceededBefore.begin(); it != exceededBefore.end();) {
        it = (it->first.first == actor || it->first.second == actor) ? exceededBefore.erase(it) : std::next(it);
    }
}
