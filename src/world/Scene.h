// The live entities and the walks the frame loop runs over them. They are kept in the order they
// were spawned, so that every walk, and above all the removal of destroyed bodies from the physics
// world, happens in the same order on every run.
#pragma once

#include "entities/EBase.h"
#include "passes/StillCasterDepth.h"

#include <cstdint>

#include <memory>
#include <vector>
#include <utility>

class Engine;

class Scene {
public:
    explicit Scene(Engine* engine) : engine(engine) {}

    /// Creates an entity with the engine as first constructor argument; the scene keeps it alive.
    template <typename Entity, typename... Args>
    Entity* spawn(Args&&... args) {
        auto entity = std::make_shared<Entity>(engine, std::forward<Args>(args)...);
        Entity* raw = entity.get();
        entities.push_back(std::move(entity));
        ++changes;
        return raw;
    }

    /// One physics step of `dt` seconds is about to run with `keys` held: every live entity steers.
    void step(float dt, const MovementKeys& keys);
    /// Removes the destroyed entities, which releases their bodies; call it between physics steps,
    /// never inside one.
    void removeDestroyed();
    /// Removes every entity, in spawn order (a new flight lays the level out again).
    void clear();
    /// Removes destroyed entities and updates the others (once per frame).
    void update(float dt);
    void updateUniforms(EntityUniforms* uniforms);
    void drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                          bool emissivePass, bool shadowCastersOnly);
    /// The shadow casters asked for, with the shadow pipeline: all, those that never move, or the others.
    void drawShadowCasters(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                           ShadowCasters casters);
    /// Every entity: the opaque ones, then the blended ones.
    void draw(VkCommandBuffer commandBuffer);
    /// The entities that are not blended.
    void drawOpaque(VkCommandBuffer commandBuffer);
    /// The depth of the entities that are not blended (the depth pre-pass).
    void drawOpaqueDepth(VkCommandBuffer commandBuffer);
    /// The blended entities, which must see every opaque one behind them.
    void drawBlended(VkCommandBuffer commandBuffer);
    void drawIntoFrameworkCommands();

    size_t size() const { return entities.size(); }
    /// Changes whenever an entity is spawned or removed.
    uint64_t generation() const { return changes; }

    /// The first live or destroyed entity of that class still in the scene, or null.
    template <typename Entity>
    Entity* first() const {
        for (const auto& entity : entities) {
            if (auto* match = dynamic_cast<Entity*>(entity.get())) {
                return match;
            }
        }
        return nullptr;
    }

private:
    Engine* engine;
    std::vector<std::shared_ptr<EBase>> entities;  ///< in spawn order
    uint64_t changes = 0;
};
