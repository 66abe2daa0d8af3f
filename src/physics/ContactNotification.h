// How a reported pair reaches the owners of its bodies: point by point, with a running sum.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

class ContactListener;

/// One contact point of a reported pair: its normal impulse and the listeners of its two bodies
/// (null where a body has none, like the station's mesh).
struct ContactPointImpulse {
    ContactListener* first = nullptr;
    ContactListener* second = nullptr;
    float impulse = 0.0f;
};

/// A reported pair as a whole: the listeners of its two bodies, the normal impulses of its points
/// (at most 16) added up, and where they touched, weighted by their impulses.
struct ContactReport {
    const ContactListener* first = nullptr;
    const ContactListener* second = nullptr;
    float impulse = 0.0f;
    glm::vec3 point{0.0f};

    bool involves(const ContactListener* listener) const { return first == listener || second == listener; }
};

/// Points read per reported pair.
constexpr size_t kMaxReportedContactPoints = 16;

/// For each of the first 16 points in order: add its impulse to the sum, then call onCollision
/// with the sum on the first listener, then on the second. A pair with k points thus notifies each
/// listener k times, with the sums after 1, 2, ... k points.
void notifyRunningSums(const std::vector<ContactPointImpulse>& points);
