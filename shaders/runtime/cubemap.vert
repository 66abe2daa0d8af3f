#version 450
// Sky box: the unit cube around the eye, drawn first in the main pass.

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

layout(location = 0) out vec3 direction;

// Just in front of the far plane: the depth buffer clears to 1.0 and the framework's pipelines
// pass only nearer fragments, so the sky covers the background and every entity drawn later
// (at any depth up to the far plane's immediate neighbourhood) lands in front of it.
const float SKY_DEPTH = 0.999999;

void main() {
    direction = inPosition;
    // A direction (w = 0): only the camera's rotation and projection act, so the eye stays at the
    // cube's centre whatever the fourth column of the matrix holds.
    vec4 clip = entity.viewProjection * entity.model * vec4(inPosition, 0.0);
    gl_Position = vec4(clip.xy, clip.w * SKY_DEPTH, clip.w);
}
