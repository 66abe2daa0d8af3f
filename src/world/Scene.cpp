/*
 * Walks the entity list in spawn order to update and draw it, the draw passes choosing entities by
 * their flags. Removal keeps the survivors' order and bumps the change counter, by which a caller
 * can tell that the list is different.
 */
#include "world/Scene.h"

void Scene::removeDestroyed() {
    for (auto it = entities.begin(); it != entities.end();) {
        if ((*it)->destroyed) {
            // `erase` returns the position after the removed entity, so the iterator is advanced
            // only in the other branch.
            it = entities.erase(it);
            ++changes;
        } else {
            ++it;
        }
    }
}

void Scene::clear() {
    // Released one at a time, because `std::vector::clear` does not promise an order of
    // destruction.
    for (auto& entity : entities) {
        entity.reset();
    }
    entities.clear();
    ++changes;
}

void Scene::update(float dt) {
    removeDestroyed();
    // An entity marked destroyed during this walk stays in the list until the next removal.
    for (const auto& entity : entities) {
        entity->update(dt);
    }
}

void Scene::updateUniforms(EntityUniforms* uniforms) {
    for (const auto& entity : entities) {
        entity->updateUniforms(uniforms);
    }
}

void Scene::drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                             bool emissivePass, bool shadowCastersOnly) {
    for (const auto& entity : entities) {
        if (shadowCastersOnly && !entity->castsShadow) {
            continue;
        }
        entity->drawWithPipeline(commandBuffer, layout, pipeline, emissivePass);
    }
}

void Scene::drawShadowCasters(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                              ShadowCasters casters) {
    for (const auto& entity : entities) {
        // Comparing the two booleans picks a side: `Still` wants `neverMoves` true, the remaining
        // choice wants it false.
        const bool wanted = casters == ShadowCasters::All || (casters == ShadowCasters::Still) == entity->neverMoves;
        if (entity->castsShadow && wanted) {
            entity->drawWithPipeline(commandBuffer, layout, pipeline, false);
        }
    }
}

void Scene::draw(VkCommandBuffer commandBuffer) {
    drawOpaque(commandBuffer);
    drawBlended(commandBuffer);
}

void Scene::drawOpaque(VkCommandBuffer commandBuffer) {
    for (const auto& entity : entities) {
        if (!entity->blended) {
            entity->draw(commandBuffer);
        }
    }
}

void Scene::drawOpaqueDepth(VkCommandBuffer commandBuffer) {
    for (const auto& entity : entities) {
        if (!entity->blended) {
            entity->drawDepth(commandBuffer);
        }
    }
}

void Scene::drawBlended(VkCommandBuffer commandBuffer) {
    for (const auto& entity : entities) {
        if (entity->blended) {
            entity->draw(commandBuffer);
        }
    }
}
