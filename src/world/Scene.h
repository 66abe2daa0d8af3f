// The live entities and the walks the frame loop runs over them, in the order they were spawned, so
// that every walk happens in the same order on every run.
#pragma once

#include "entities/EBase.h"
#include "passes/StillCasterDepth.h"

#include <cstdint>

#include <memory>
#include <vector>
#include <utility>

class Scene {
public:
    /// Creates an entity; the scene keeps it alive.
    template <typename Entity, typename... Args>
    Entity* spawn(Args&&... args) {
        auto entity = std::make_shared<Entity>(std::forward<Args>(args)...);
        Entity* raw = entity.get();
        entities.push_back(std::move(entity));
        ++changes;
        return raw;
    }

    /// Removes the destroyed entities, in spawn order.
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

    size_t size() const { return entities.size(); }
    /// Changes whenever an entity is spawned or removed.
    uint64_t generation() const { return changes; }

private:
    std::vector<std::shared_ptr<EBase>> entities;  ///< in spawn order
    uint64_t changes = 0;
};
