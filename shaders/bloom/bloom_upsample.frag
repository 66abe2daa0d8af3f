#version 450
// The composite of a glow drawn at reduced resolution: the target already holds the glow blurred
// along both axes and scaled, so one bilinear read per screen pixel enlarges it onto the scene.

layout(set = 0, binding = 1) uniform sampler2D source;

layout(location = 0) in vec2 uv;

layout(location = 0) out vec4 outColor;

void main() {
    vec3 glow = texture(source, uv).rgb;
    // Adding nothing leaves the scene as it is; skipping it saves the blend.
    if (glow == vec3(0.0)) {
        discard;
    }
    outColor = vec4(glow, 1.0);
}
