// The set of live entities and the walks the frame loop runs over it.
#pragma once

#include "entities/EBase.h"

#include <memory>
#include <unordered_set>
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
        entities.insert(std::move(entity));
        return raw;
    }

    /// Removes destroyed entities and updates the others.
    void update(float dt);
    void updateUniforms(EntityUniforms* uniforms);
    void drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                          bool emissivePass, bool shadowCastersOnly);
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

private:
    Engine* engine;
    std::unordered_set<std::shared_ptr<EBase>> entities;
};
