#version 450
// Emission pass: the entity where the camera sees it, carrying its texture coordinate.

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

// The pipeline feeds all three vertex streams; declaring every one keeps the interface whole.
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;

layout(location = 0) out vec2 texCoord;

void main() {
    texCoord = inTexCoord;
    gl_Position = entity.viewProjection * entity.model * vec4(inPosition, 1.0);
}
