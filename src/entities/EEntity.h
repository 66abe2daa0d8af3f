// A drawn entity: a model with its six texture maps, a transform, its own uniform buffer and
// descriptor sets, and the model's graphics shared with every other entity of the same model.
#pragma once

#include "entities/EBase.h"
#include "entities/EntityEnvironment.h"
#include "vulkan/EntityGpuResources.h"
#include "entities/EntitySharedGraphics.h"
#include "core/EntityTransform.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

class EEntity : public EBase {
public:
    /// An empty `sharedGraphics` makes the entity load the model and textures; a given one is
    /// adopted, and the paths are then only recorded.
    EEntity(const EntityEnvironment& environment, std::string modelPath, TexturePaths texturePaths,
            const EntityTransform& transform, std::shared_ptr<entitySharedGraphics> sharedGraphics);
    ~EEntity() override;

    /// Writes the model and normal matrices, colour, brightness and time into the shared record
    /// and copies the whole record into this entity's uniform buffer.
    void updateUniforms(EntityUniforms* uniforms) override;
    /// Draws with the given pipeline and the emissive set (emission pass) or the main set.
    void drawWithPipeline(VkCommandBuffer commandBuffer, VkPipelineLayout layout, VkPipeline pipeline,
                          bool emissivePass) override;
    /// Draws with the entity pipeline chosen by the wireframe and cull-mode switches.
    void draw(VkCommandBuffer commandBuffer) override;
    /// The mesh's depth through the pre-pass's pipeline for the cull-mode switch.
    void drawDepth(VkCommandBuffer commandBuffer) override;

    const std::shared_ptr<entitySharedGraphics>& sharedGraphics() const { return graphics; }

    std::string modelPath;
    TexturePaths texturePaths;
    EntityEnvironment environment;
    EntityGpuResources gpuResources;
    std::shared_ptr<entitySharedGraphics> graphics;
    glm::vec4 entityColor{0.5f, 0.5f, 0.5f, 1.0f};
    EntityTransform transform;

protected:
    /// The entity pipeline for the current wireframe and cull-mode switches.
    VkPipeline selectedPipeline() const;
    /// How far drawing is through the last physics step (1, its end, without a frame's moment).
    float drawFraction() const { return environment.moment ? environment.moment->drawFraction : 1.0f; }

private:
    void writeDescriptorSets();
};

/// Seconds since the first call of any entity's uniform update in this process.
float secondsSinceFirstUniformUpdate();
