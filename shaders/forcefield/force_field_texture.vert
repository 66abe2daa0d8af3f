#version 450
// Force field: the entity's vertices in world space, as the entity shader places them.

layout(set = 0, binding = 0) uniform EntityUniforms {
    vec4 frameColor;
    mat4 model;
    mat4 normalMatrix;
    mat4 viewProjection;
    vec4 cameraPosition;
    vec4 entityColor;
    float brightness;
    float time;
} entity;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;

layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec3 worldNormal;
layout(location = 2) out vec2 texCoord;

void main() {
    vec4 world = entity.model * vec4(inPosition, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(entity.normalMatrix) * inNormal;
    texCoord = inTexCoord;
    gl_Position = entity.viewProjection * world;
}
