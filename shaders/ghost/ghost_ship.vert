#version 450
// Time-trial ghost: the ship's mesh into clip space, with what the outline's glow needs in the
// mesh's own space (no normal matrix to pass: the ship is scaled evenly).

layout(push_constant) uniform Ghost {
    mat4 modelViewProjection;
    vec4 cameraInModel;
    vec4 color;  // rgb face-on, a opacity
} ghost;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;

layout(location = 0) out vec3 normal;
layout(location = 1) out vec3 toCamera;

void main() {
    normal = inNormal;
    // Left unnormalised: interpolated across a triangle it still points at the eye.
    toCamera = ghost.cameraInModel.xyz - inPosition;
    gl_Position = ghost.modelViewProjection * vec4(inPosition, 1.0);
}
