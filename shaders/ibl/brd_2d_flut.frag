#version 450
// The environment BRDF of the split-sum approximation (Karis, "Real Shading in Unreal Engine 4",
// SIGGRAPH 2013 course notes): for N.V along u and roughness along v, the scale (red) and bias
// (green) to F0 of the specular reflectance integral,
//   integral f(l, v) (n.l) dl = F0 * A + B,
//   A = mean over GGX samples of (1 - Fc) G_Vis,  B = mean of Fc G_Vis,  Fc = (1 - v.h)^5,
//   G_Vis = G(l, v) (v.h) / ((n.h) (n.v)),
// with Smith-Schlick G and k = alpha / 2 (alpha = roughness^2) as Karis gives for image lighting.

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 outColor;

const float PI = 3.1415927;
const uint SAMPLE_COUNT = 1024u;

// GGX half vector in tangent space (N = +Z) for Hammersley point i: azimuth (cosPhi, sinPhi) =
// 2 pi i / n, polar angle from xi, the radical inverse of i.
vec3 importanceSampleGGX(float xi, float cosPhi, float sinPhi, float alpha) {
    float cosTheta = sqrt((1.0 - xi) / (1.0 + (alpha * alpha - 1.0) * xi));
    float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    return vec3(sinTheta * cosPhi, sinTheta * sinPhi, cosTheta);
}

float smithSchlickGGX(float NdotV, float NdotL, float alpha) {
    float k = alpha / 2.0;
    float gl = NdotL / (NdotL * (1.0 - k) + k);
    float gv = NdotV / (NdotV * (1.0 - k) + k);
    return gl * gv;
}

vec2 integrateBRDF(float NdotV, float roughness) {
    float alpha = roughness * roughness;
    vec3 V = vec3(sqrt(1.0 - NdotV * NdotV), 0.0, NdotV);
    // Successive azimuths are rotations by one step: rotating (cos, sin) saves a sine and a
    // cosine per sample.
    float phiStep = 2.0 * PI / float(SAMPLE_COUNT);
    vec2 rotation = vec2(cos(phiStep), sin(phiStep));
    vec2 azimuth = vec2(1.0, 0.0);
    float A = 0.0;
    float B = 0.0;
    for (uint i = 0u; i < SAMPLE_COUNT; ++i) {
        float xi = float(bitfieldReverse(i)) * 2.3283064365386963e-10;
        vec3 H = importanceSampleGGX(xi, azimuth.x, azimuth.y, alpha);
        azimuth = vec2(azimuth.x * rotation.x - azimuth.y * rotation.y, azimuth.x * rotation.y + azimuth.y * rotation.x);
        vec3 L = 2.0 * dot(V, H) * H - V;
        float NdotL = clamp(L.z, 0.0, 1.0);
        float NdotH = clamp(H.z, 0.0, 1.0);
        float VdotH = clamp(dot(V, H), 0.0, 1.0);
        if (NdotL > 0.0) {
            float G = smithSchlickGGX(NdotV, NdotL, alpha);
            float gVis = G * VdotH / (NdotH * NdotV);
            float c = 1.0 - VdotH;
            float c2 = c * c;
            float Fc = c2 * c2 * c;
            A += (1.0 - Fc) * gVis;
            B += Fc * gVis;
        }
    }
    return vec2(A, B) / float(SAMPLE_COUNT);
}

void main() {
    outColor = vec4(integrateBRDF(max(uv.x, 1e-4), uv.y), 0.0, 1.0);
}
