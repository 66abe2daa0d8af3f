#version 450
// The scene, drawn below the window's resolution, enlarged onto the window with one bilinear read
// per pixel. Both images hold sRGB-encoded colour, so the read decodes, the blend of the four
// texels happens on linear values and the write encodes again.

layout(set = 0, binding = 0) uniform sampler2D scene;

layout(location = 0) in vec2 uv;

layout(location = 0) out vec4 outColor;

void main() {
    outColor = vec4(texture(scene, uv).rgb, 1.0);
}
