#version 450
// Hands each vertex to the tessellation stages unchanged, in the model's own space: the patch is
// refined there and placed in the world by the evaluation stage.

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;

layout(location = 0) out vec3 outPosition;
layout(location = 1) out vec3 outNormal;
layout(location = 2) out vec2 outTexCoord;

void main() {
    outPosition = inPosition;
    outNormal = inNormal;
    outTexCoord = inTexCoord;
}
