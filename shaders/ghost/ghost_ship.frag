#version 450
// Time-trial ghost: a faint cool tint face-on, brighter and more opaque where the surface turns
// away from the viewer, so the ship's outline reads over the station as well as over space.

layout(push_constant) uniform Ghost {
    mat4 modelViewProjection;
    vec4 cameraInModel;
    vec4 color;  // rgb face-on, a opacity
} ghost;

layout(location = 0) in vec3 normal;
layout(location = 1) in vec3 toCamera;

layout(location = 0) out vec4 outColor;

const float CORE_COVER = 0.3;  // share of what lies behind hidden face-on: the ghost stays see-through
const float RIM_GLOW = 1.5;    // extra brightness at the outline; the bright channels saturate towards white
const float RIM_POWER = 2.0;   // how quickly the glow fades towards the surfaces facing the viewer

void main() {
    float facing = 1.0;
    if (dot(normal, normal) > 1e-12 && dot(toCamera, toCamera) > 1e-12) {
        // abs: at the outline an interpolated normal may lean a little away from the viewer.
        facing = abs(dot(normalize(normal), normalize(toCamera)));
    }
    float rim = pow(1.0 - min(facing, 1.0), RIM_POWER);
    vec3 color = ghost.color.rgb * (1.0 + RIM_GLOW * rim);
    outColor = vec4(color, ghost.color.a * mix(CORE_COVER, 1.0, rim));
}
