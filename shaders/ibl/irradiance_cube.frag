#version 450
// Diffuse irradiance of the environment around a normal N, divided by pi, so that a Lambertian
// surface of albedo a reflects a * (this value) and a uniform sky of radiance L gives back L:
//
//   E(N) / pi = 1/pi * integral over the hemisphere of L(w) (N.w) dw
//             = 1/pi * integral_0^2pi integral_0^pi/2 L(theta, phi) cos(theta) sin(theta) dtheta dphi
//
// (the rendering equation for a Lambertian BRDF a/pi; e.g. Pharr, Jakob, Humphreys, "Physically
// Based Rendering", section 4.1). Midpoint rule over cells of phiStep x thetaStep; the weights
// cos*sin are normalised by their own sum, whose exact value is pi. Each cell reads the mip
// level whose texels cover about the cell's solid angle sin(theta) dtheta dphi, i.e. the cell's
// mean radiance rather than one texel, so small bright features neither alias nor vanish.

layout(set = 0, binding = 0) uniform samplerCube environment;

layout(push_constant) uniform IrradiancePushBlock {
    layout(offset = 64) float phiStep;
    float thetaStep;
} push;

layout(location = 0) in vec3 direction;
layout(location = 0) out vec4 outColor;

const float PI = 3.1415927;

void main() {
    vec3 N = normalize(direction);
    vec3 up = abs(N.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(0.0, 0.0, 1.0);
    vec3 right = normalize(cross(up, N));
    up = cross(N, right);

    // Whole numbers of cells, so the cells tile the hemisphere exactly.
    int phiCount = max(1, int(round(2.0 * PI / push.phiStep)));
    int thetaCount = max(1, int(round(0.5 * PI / push.thetaStep)));
    float dPhi = 2.0 * PI / float(phiCount);
    float dTheta = 0.5 * PI / float(thetaCount);

    float size = float(textureSize(environment, 0).x);
    float texelSolidAngle = 4.0 * PI / (6.0 * size * size);

    // Successive cell centres in phi are rotations by dPhi: rotating the (cos, sin) pair saves a
    // sine and a cosine per sample.
    vec2 rotation = vec2(cos(dPhi), sin(dPhi));
    vec2 firstAzimuth = vec2(cos(0.5 * dPhi), sin(0.5 * dPhi));

    vec3 sum = vec3(0.0);
    float weightSum = 0.0;
    for (int t = 0; t < thetaCount; ++t) {
        float theta = (float(t) + 0.5) * dTheta;
        float sinTheta = sin(theta);
        float cosTheta = cos(theta);
        float weight = cosTheta * sinTheta;
        float lod = max(0.0, 0.5 * log2(sinTheta * dTheta * dPhi / texelSolidAngle));
        vec3 axis = cosTheta * N;
        vec3 rightPart = sinTheta * right;
        vec3 upPart = sinTheta * up;
        vec2 azimuth = firstAzimuth;
        vec3 ring = vec3(0.0);
        for (int p = 0; p < phiCount; ++p) {
            vec3 w = axis + azimuth.x * rightPart + azimuth.y * upPart;
            ring += textureLod(environment, w, lod).rgb;
            azimuth = vec2(azimuth.x * rotation.x - azimuth.y * rotation.y,
                           azimuth.x * rotation.y + azimuth.y * rotation.x);
        }
        sum += ring * weight;
        weightSum += weight * float(phiCount);
    }
    outColor = vec4(sum / weightSum, 1.0);
}
