// The per-entity uniform record. One instance in the VulkanContext is the staging copy that the
// frame loop and then every entity write in turn before each entity copies it into its buffer.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>

/// Read by the shaders as a std140 uniform block with exactly these offsets.
struct EntityUniforms {
    glm::vec4 frameColor;      ///< (1, 1, 1, 1), written every frame
    glm::mat4 model;           ///< the entity's model matrix
    glm::mat4 normalMatrix;    ///< transpose of the inverse of `model`
    glm::mat4 viewProjection;  ///< the camera's projection × view
    glm::vec4 cameraPosition;  ///< eye position, w = 1
    glm::vec4 entityColor;
    float brightness;  ///< the settings' brightness
    float time;        ///< seconds since the first entity uniform update of the run
};

static_assert(sizeof(EntityUniforms) == 248, "EntityUniforms must match the shaders' uniform block");
static_assert(offsetof(EntityUniforms, model) == 16, "std140 offset");
static_assert(offsetof(EntityUniforms, normalMatrix) == 80, "std140 offset");
static_assert(offsetof(EntityUniforms, viewProjection) == 144, "std140 offset");
static_assert(offsetof(EntityUniforms, cameraPosition) == 208, "std140 offset");
static_assert(offsetof(EntityUniforms, entityColor) == 224, "std140 offset");
static_assert(offsetof(EntityUniforms, brightness) == 240, "std140 offset");
static_assert(offsetof(EntityUniforms, time) == 244, "std140 offset");
