#version 450
// The scene, drawn below the window's resolution, enlarged onto the window with one bilinear read
// per pixel. Both images hold sRGB-encoded colour, so the read decodes, the blend of the four
// texels happens on linear values and the write encodes again.
//
// With sharpening, four more reads one scene texel away on either axis give a contrast-adaptive
// sharpening in the same pass: each pixel moves away from the mean of its neighbours, by less
// where the neighbourhood already spans a wide range or sits near black or white, so edges gain
// contrast without ringing and flat areas keep their noise down.

// 0: none (the one read above), up to 1: the most.
layout(constant_id = 0) const float kSharpen = 0.0;

layout(set = 0, binding = 0) uniform sampler2D scene;

layout(location = 0) in vec2 uv;

layout(location = 0) out vec4 outColor;

void main() {
    vec3 centre = texture(scene, uv).rgb;
    if (kSharpen > 0.0) {
        vec2 texel = 1.0 / vec2(textureSize(scene, 0));
        vec3 up = texture(scene, uv - vec2(0.0, texel.y)).rgb;
        vec3 down = texture(scene, uv + vec2(0.0, texel.y)).rgb;
        vec3 left = texture(scene, uv - vec2(texel.x, 0.0)).rgb;
        vec3 right = texture(scene, uv + vec2(texel.x, 0.0)).rgb;
        vec3 lowest = min(centre, min(min(up, down), min(left, right)));
        vec3 highest = max(centre, max(max(up, down), max(left, right)));
        // Room to sharpen: how far the neighbourhood stays from both ends of the range, relative to
        // its brightest value; none at an edge that already spans black to white.
        vec3 room = sqrt(clamp(min(lowest, 1.0 - highest) / max(highest, vec3(1.0 / 64.0)), 0.0, 1.0));
        // A negative lobe of at most -1/5: beyond it the cross of five reads rings.
        vec3 lobe = -room * (0.2 * kSharpen);
        centre = (centre + (up + down + left + right) * lobe) / (1.0 + 4.0 * lobe);
        centre = clamp(centre, 0.0, 1.0);
    }
    outColor = vec4(centre, 1.0);
}
