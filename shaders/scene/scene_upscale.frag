#version 450
// The scene, drawn below the window's resolution, enlarged onto the window with one bilinear read
// per pixel. Both images hold sRGB-encoded colour, so the read decodes, the blend of the four
// texels happens on linear values and the write encodes again. With `addGlow` the glow, blurred
// along both axes already, is added on the way: one more bilinear read per pixel, of linear light.

layout(constant_id = 0) const bool addGlow = false;

layout(set = 0, binding = 0) uniform sampler2D scene;
layout(set = 0, binding = 1) uniform sampler2D glow;

layout(location = 0) in vec2 sceneUv;
layout(location = 1) in vec2 glowUv;

layout(location = 0) out vec4 outColor;

void main() {
    vec3 color = texture(scene, sceneUv).rgb;
    if (addGlow) {
        color += texture(glow, glowUv).rgb;
    }
    outColor = vec4(color, 1.0);
}
