// Small pieces the physics tests share: a listener that records its reports, and box bodies.
#pragma once

#include "physics/ContactListener.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

/// Records every contact and trigger report it receives.
class ProbeEntity : public ContactListener {
public:
    void onCollision(float force) override { forces.push_back(force); }
    void onTrigger() override { ++triggers; }

    std::vector<float> forces;
    int triggers = 0;
};

/// The eight corners of a box centred at `centre`.
inline std::vector<btVector3> boxPoints(const btVector3& halfExtents, const btVector3& centre = {0, 0, 0}) {
    std::vector<btVector3> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(centre + btVector3(i & 1 ? halfExtents.x() : -halfExtents.x(),
                                            i & 2 ? halfExtents.y() : -halfExtents.y(),
                                            i & 4 ? halfExtents.z() : -halfExtents.z()));
    }
    return points;
}

/// A transform as the entities give it: local scale, world position.
inline EntityTransform placedAt(const glm::vec3& position, float scale = 1.0f) {
    EntityTransform transform = EntityTransform::fromLocal(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(scale));
    transform.pose.position = position;
    return transform;
}

/// A box body of unit density scaled by `density`.
inline DynamicActor createBox(PhysicsWorld& world, const btVector3& halfExtents, const glm::vec3& position,
                              float density, FilterWords filter, ContactListener* entity, Gravity gravity = Gravity::Off) {
    return world.createDynamicActor(*PhysicsWorld::buildConvexMesh(boxPoints(halfExtents)), placedAt(position), density,
                                    filter, entity, gravity);
}

/// A static actor whose mesh is a closed box; planes can be added to it.
inline StaticActor createStaticBox(PhysicsWorld& world, const btVector3& halfExtents, const btVector3& centre,
                                   FilterWords filter, ContactListener* userData) {
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    const std::vector<uint32_t> faces = {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5};
    return world.createStaticActor(*PhysicsWorld::buildTriangleMesh(boxPoints(halfExtents, centre), faces),
                                   placedAt(glm::vec3(0.0f)), filter, userData);
}
