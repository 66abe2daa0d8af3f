#version 450
// Specular pre-filter of the split-sum approximation (Karis, "Real Shading in Unreal Engine 4",
// SIGGRAPH 2013 course notes): with N = V = R, the environment is averaged over GGX importance
// samples L, weighted by N.L. Each sample reads the mip level whose texels cover the sample's
// share of the lobe, Omega_s = 1 / (sampleCount * pdf(L)) against the texel's Omega_p, with
// pdf(L) = D(H) (N.H) / (4 (V.H)) = D(H) / 4 here (Colbert and Krivanek, "GPU-Based Importance
// Sampling", GPU Gems 3, chapter 20, with its +1 level bias).

layout(set = 0, binding = 0) uniform samplerCube environment;

layout(push_constant) uniform PreFilterPushBlock {
    layout(offset = 64) float roughness;
    uint sampleCount;
} push;

layout(location = 0) in vec3 direction;
layout(location = 0) out vec4 outColor;

const float PI = 3.1415927;

// GGX / Trowbridge-Reitz normal distribution.
float distributionGGX(float NdotH, float alpha) {
    float a2 = alpha * alpha;
    float d = NdotH * NdotH * (a2 - 1.0) + 1.0;
    return a2 / (PI * d * d);
}

void main() {
    vec3 N = normalize(direction);
    // At roughness 0 the lobe is a delta: every sample is L = N at level 0, so one look-up is the
    // exact result (and D = 0/0 below would make the source level undefined).
    if (push.roughness <= 0.0) {
        outColor = vec4(textureLod(environment, N, 0.0).rgb, 1.0);
        return;
    }
    float alpha = push.roughness * push.roughness;
    float size = float(textureSize(environment, 0).x);
    float texelSolidAngle = 4.0 * PI / (6.0 * size * size);

    vec3 up = abs(N.z) < 0.999 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 tangentX = normalize(cross(up, N));
    vec3 tangentY = cross(N, tangentX);

    // The Hammersley azimuths 2 pi i / n are successive rotations by one step: rotating the
    // (cos, sin) pair saves a sine and a cosine per sample.
    float phiStep = 2.0 * PI / float(push.sampleCount);
    vec2 rotation = vec2(cos(phiStep), sin(phiStep));
    vec2 azimuth = vec2(1.0, 0.0);

    // With N = V, everything but the direction of a sample depends only on its index and the
    // roughness: N.H is the sample's cos(theta), N.L = 2 (N.H)^2 - 1, and so the weight, the pdf
    // and the source level are the same for every texel of the face (and uniform in the shader).
    vec3 sum = vec3(0.0);
    float weightSum = 0.0;
    for (uint i = 0u; i < push.sampleCount; ++i) {
        // Hammersley point i: polar angle from the radical inverse of i (GGX, Karis).
        float xi = float(bitfieldReverse(i)) * 2.3283064365386963e-10;
        float cosTheta = sqrt((1.0 - xi) / (1.0 + (alpha * alpha - 1.0) * xi));
        float NdotL = 2.0 * cosTheta * cosTheta - 1.0;
        if (NdotL > 0.0) {
            float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
            vec3 H = tangentX * (sinTheta * azimuth.x) + tangentY * (sinTheta * azimuth.y) + N * cosTheta;
            vec3 L = 2.0 * cosTheta * H - N;
            float pdf = distributionGGX(cosTheta, alpha) * 0.25;
            float sampleSolidAngle = 1.0 / (float(push.sampleCount) * pdf + 0.0001);
            float lod = max(0.0, 0.5 * log2(sampleSolidAngle / texelSolidAngle) + 1.0);
            sum += textureLod(environment, L, lod).rgb * NdotL;
            weightSum += NdotL;
        }
        azimuth = vec2(azimuth.x * rotation.x - azimuth.y * rotation.y, azimuth.x * rotation.y + azimuth.y * rotation.x);
    }
    outColor = vec4(sum / max(weightSum, 0.0001), 1.0);
}
