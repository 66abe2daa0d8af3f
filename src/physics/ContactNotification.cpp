/*
 * Walks a pair's contact points in order and hands both listeners the impulse summed so far, so
 * impulses 2, 3 and 1 arrive as 2, 5 and 6.
 */
#include "physics/ContactNotification.h"

#include "physics/ContactListener.h"

#include <algorithm>

void notifyRunningSums(const std::vector<ContactPointImpulse>& points) {
    float sum = 0.0f;
    const size_t count = std::min(points.size(), kMaxReportedContactPoints);
    for (size_t i = 0; i < count; ++i) {
        sum += points[i].impulse;
        if (points[i].first != nullptr) {
            points[i].first->onCollision(sum);
        }
        if (points[i].second != nullptr) {
            points[i].second->onCollision(sum);
        }
    }
}
