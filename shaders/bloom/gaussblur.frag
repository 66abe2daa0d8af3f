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

void main() {
    vec2 texel = 1.0 / vec2(textureSize(source, 0));
    // The target has the source's extent over the step, so the fragment's own texel is read (at a
    // step of 2, the 2 x 2 source texels under it, which a bilinear read between them averages).
    // The taps' spacing is in target texels, so in source texels it is the step times as far.
    float step = float(sourceStep);
    vec2 uv = gl_FragCoord.xy * texel * step;
    vec2 axis = (blurDirection == 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y)) * (blur.blurScale * step);

    vec4 sum = texture(source, uv) * WEIGHT_0;
    sum += (texture(source, uv + axis * PAIR_OFFSET_A) + texture(source, uv - axis * PAIR_OFFSET_A)) * PAIR_WEIGHT_A;
    sum += (texture(source, uv + axis * PAIR_OFFSET_B) + texture(source, uv - axis * PAIR_OFFSET_B)) * PAIR_WEIGHT_B;
    // Where nothing glows the target keeps what it holds (the clear colour offscreen, the scene in
    // the composite), which is what writing or adding black would give; skipping saves the write.
    if (sum.rgb == vec3(0.0)) {
        discard;
    }
    outColor = vec4(sum.rgb * blur.blurStrength, 1.0);
}
