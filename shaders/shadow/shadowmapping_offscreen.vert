#version 450
// Shadow pass: the entity's vertices in the light's clip space, depth only. Reads the entity's own
// descriptor set, so the shadow pass binds the same set as the entity's ordinary draw.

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

layout(set = 0, binding = 1) uniform Light {
    vec4 color;
    vec4 direction;
    mat4 lightMatrix;
} light;

// The pipeline feeds all three vertex streams; declaring every one keeps the interface whole.
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;

void main() {
    gl_Position = light.lightMatrix * entity.model * vec4(inPosition, 1.0);
}
