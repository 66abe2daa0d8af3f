#version 450
// Cube-map generation: the unit cube around the eye, whose object-space position is the
// direction the fragment shader filters around.

// The pipeline feeds the cube model's three streams; all are declared so none goes unconsumed.
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec2 inTexCoord;

layout(push_constant) uniform PreFilterPushBlock {
    mat4 mvp;
} push;

layout(location = 0) out vec3 direction;

void main() {
    direction = inPosition;
    gl_Position = push.mvp * vec4(inPosition, 1.0);
}
