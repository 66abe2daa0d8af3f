// Projection from a right-handed view space (looking along -z) into Vulkan clip space: y points
// down and depth runs from 0 at the near plane to 1 at the far plane.
#include "Utils.h"

#include <cmath>

namespace {

/// Flips y (Vulkan's clip space points down) and z (the view space looks along -z).
const glm::mat4& viewToVulkanAxes() {
    static const glm::mat4 flip(glm::vec4(1, 0, 0, 0), glm::vec4(0, -1, 0, 0), glm::vec4(0, 0, -1, 0),
                                glm::vec4(0, 0, 0, 1));
    return flip;
}

}  // namespace

glm::mat4 vornPerspectiveProjection(float fieldOfViewRadians, float aspectRatio, float nearPlane, float farPlane) {
    const float t = std::tan(fieldOfViewRadians / 2.0f);
    // Depth-zero-to-one projection of a view space looking along +z; m[column][row].
    glm::mat4 projection(0.0f);
    projection[0][0] = (1.0f / t) / aspectRatio;
    projection[1][1] = 1.0f / t;
    projection[2][2] = farPlane / (farPlane - nearPlane);
    projection[2][3] = 1.0f;
    projection[3][2] = -(nearPlane * farPlane) / (farPlane - nearPlane);
    return projection * viewToVulkanAxes();
}
