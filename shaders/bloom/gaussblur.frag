#version 450
// One axis of a separable Gaussian blur (sigma of 2 taps, nine taps). The weights are normalised,
// so a flat region keeps its value before the strength factor. Each pair of neighbouring taps on a
// side is read with one bilinear fetch between their texels, weighted by the pair's sum, which the
// linear sampler turns back into the two taps: five fetches instead of nine.

layout(constant_id = 0) const int blurDirection = 0;  // 0 along x, 1 along y
// Source texels per target texel along each axis: 1, or the glow's divisor where the first blur
// reads the scaled scene's emission, drawn at the scene's resolution, into the smaller glow target.
layout(constant_id = 1) const int sourceStep = 1;

layout(set = 0, binding = 0) uniform BlurUniforms {
    float blurScale;     // tap spacing in texels
    float blurStrength;  // factor on the result
} blur;

layout(set = 0, binding = 1) uniform sampler2D source;

layout(location = 0) out vec4 outColor;

// exp(-i^2 / 8) for i = 0..4, divided by their sum over -4..4.
const float WEIGHT_0 = 0.2041637;
const float WEIGHT_1 = 0.1801738;
const float WEIGHT_2 = 0.1238315;
const float WEIGHT_3 = 0.0662822;
const float WEIGHT_4 = 0.0276306;

const float PAIR_WEIGHT_A = WEIGHT_1 + WEIGHT_2;
const float PAIR_WEIGHT_B = WEIGHT_3 + WEIGHT_4;
const float PAIR_OFFSET_A = (1.0 * WEIGHT_1 + 2.0 * WEIGHT_2) / PAIR_WEIGHT_A;
const float PAIR_OFFSET_B = (3.0 * WEIGHT_3 + 4.0 * WEIGHT_4) / PAIR_WEIGHT_B;

// The source at `position`, in target texels from the target's corner along the blur's axis (the
// fragment's own row or column across it), as linear filtering would read an image of the
// target's size. At a step above 1 each texel of that image is the average of the 2 x 2 source
// texels at its block's centre (one bilinear read there: the whole block at a step of 2), and the
// blend of its two texels nearest `position` is made here, as the sampler makes it for an image of
// that size.
vec4 sourceAt(float position) {
    vec2 texel = 1.0 / vec2(textureSize(source, 0));
    vec2 fragment = gl_FragCoord.xy;
    if (sourceStep == 1) {
        return texture(source, (blurDirection == 0 ? vec2(position, fragment.y) : vec2(fragment.x, position)) * texel);
    }
    float step = float(sourceStep);
    float below = floor(position - 0.5);
    float share = position - 0.5 - below;
    vec2 first = blurDirection == 0 ? vec2(below + 0.5, fragment.y) : vec2(fragment.x, below + 0.5);
    vec2 next = first + (blurDirection == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
    return mix(texture(source, first * step * texel), texture(source, next * step * texel), share);
}

void main() {
    float centre = blurDirection == 0 ? gl_FragCoord.x : gl_FragCoord.y;
    float spacing = blur.blurScale;  // in target texels

    vec4 sum = sourceAt(centre) * WEIGHT_0;
    sum += (sourceAt(centre + spacing * PAIR_OFFSET_A) + sourceAt(centre - spacing * PAIR_OFFSET_A)) * PAIR_WEIGHT_A;
    sum += (sourceAt(centre + spacing * PAIR_OFFSET_B) + sourceAt(centre - spacing * PAIR_OFFSET_B)) * PAIR_WEIGHT_B;
    // Where nothing glows the target keeps what it holds (the clear colour offscreen, the scene in
    // the composite), which is what writing or adding black would give; skipping saves the write.
    if (sum.rgb == vec3(0.0)) {
        discard;
    }
    outColor = vec4(sum.rgb * blur.blurStrength, 1.0);
}
