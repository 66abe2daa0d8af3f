#version 450
// Entity fragment shader: metallic-roughness physically based shading.
//
//  - Direct light: Cook-Torrance specular with the GGX / Trowbridge-Reitz distribution
//    (Walter et al. 2007, "Microfacet Models for Refraction through Rough Surfaces"), the
//    Smith-Schlick geometry term with k = (roughness + 1)^2 / 8 and Schlick's Fresnel with the
//    spherical-Gaussian exponent (Karis 2013, "Real Shading in Unreal Engine 4"), plus a Lambert
//    diffuse term weighted by what Fresnel and metalness leave.
//  - Image-based light: the irradiance cube for diffuse; the pre-filtered cube (lod = roughness * 9
//    over its 10 levels) and the BRDF lookup table (scale, bias indexed by NdotV, roughness) for
//    specular, Karis' split-sum approximation.
//  - Shadow: the light's depth map compared over 3 x 3 texels (PCF).
//  - Emission tinted by the entity colour, then exposure and the ACES filmic fit
//    (Narkowicz 2015) into the sRGB target, which encodes the linear result.

layout(set = 0, binding = 0) uniform EntityUniforms {
    vec4 frameColor;
    mat4 model;
    mat4 normalMatrix;
    mat4 viewProjection;
    vec4 cameraPosition;
    vec4 entityColor;  // rgb tint and a (strength) of the emission
    float brightness;
    float time;
} entity;

layout(set = 0, binding = 1) uniform Light {
    vec4 color;      // a white diffuse surface facing the light reflects this colour
    vec4 direction;  // towards which the light shines
    mat4 lightMatrix;
} light;

layout(set = 0, binding = 2) uniform LightParameters {
    vec4 environment;  // rgb: tint of the image-based light
    vec4 ambient;      // rgb: constant ambient added to it; a: shadow strength (1 blocks the light fully)
    vec4 shading;      // x: exposure; y, z: shadow normal offset in map texels at grazing and at head-on light
    vec4 irradianceSh[9];  // rgb: the irradiance's spherical-harmonic terms, each times its basis constant
} lightParameters;

// Every map is stored so that the sampler's sRGB decode yields the linear value to use.
layout(set = 0, binding = 3) uniform sampler2D albedoMap;
layout(set = 0, binding = 4) uniform sampler2D normalMap;  // tangent space, n * 0.5 + 0.5
layout(set = 0, binding = 5) uniform sampler2D materialMap;  // r metallic, g roughness, b ambient occlusion
layout(set = 0, binding = 6) uniform sampler2D emissionMap;
layout(set = 0, binding = 7) uniform samplerCube irradianceMap;
layout(set = 0, binding = 8) uniform samplerCube prefilteredMap;
layout(set = 0, binding = 9) uniform sampler2D brdfLookup;
#ifdef VORN_HARDWARE_SHADOW_COMPARE
layout(set = 0, binding = 10) uniform sampler2DShadow shadowMap;  // through a comparing sampler
#else
layout(set = 0, binding = 10) uniform sampler2D shadowMap;
#endif

layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec3 worldNormal;
layout(location = 2) in vec2 texCoord;

layout(location = 0) out vec4 outColor;
#ifdef EMISSION_OUTPUT
// The glow's emission, where the scene's pass holds it (a scaled scene): what the glow's own
// emission pass draws for the surface.
layout(location = 1) out vec4 outEmission;
#endif

const float PI = 3.14159265359;
const float PREFILTERED_MAX_LOD = 9.0;  // 10 levels
const float MIN_ROUGHNESS = 0.04;       // keeps the GGX peak finite
const float SHADOW_COMPARE_BIAS = 0.0002;
const int PCF_RADIUS = 1;               // 3 x 3 texels
const float COARSE_REFLECTION_ROUGHNESS = 0.6;  // from here on coarse_reflections reads one level
const float COARSE_REFLECTION_LOD = 7.0;        // about the middle of the levels 5.4 to 9 it stands for

// Trowbridge-Reitz / GGX normal distribution, alpha = roughness^2.
float distributionGgx(float NdotH, float roughness) {
    float alpha = roughness * roughness;
    float alpha2 = alpha * alpha;
    float denominator = NdotH * NdotH * (alpha2 - 1.0) + 1.0;
    return alpha2 / (PI * denominator * denominator);
}

// Smith's masking-shadowing with Schlick's approximation, k remapped for analytic lights.
float geometrySmithSchlick(float NdotV, float NdotL, float roughness) {
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float viewTerm = NdotV / (NdotV * (1.0 - k) + k);
    float lightTerm = NdotL / (NdotL * (1.0 - k) + k);
    return viewTerm * lightTerm;
}

vec3 fresnelSchlick(float VdotH, vec3 F0) {
    return F0 + (1.0 - F0) * exp2((-5.55473 * VdotH - 6.98316) * VdotH);
}

// Fresnel for the environment, where no single half vector exists (Lagarde's roughness variant).
vec3 fresnelSchlickRoughness(float NdotV, vec3 F0, float roughness) {
    return F0 + (max(vec3(1.0 - roughness), F0) - F0) * pow(1.0 - NdotV, 5.0);
}

// The interpolated normal, facing the side of the surface the camera sees. Winding-independent:
// the screen-space face normal decides which side that is.
vec3 surfaceNormal(vec3 viewDirection) {
    vec3 face = cross(dFdx(worldPosition), dFdy(worldPosition));
    face = dot(face, face) > 1e-20 ? normalize(face) : viewDirection;
    if (dot(face, viewDirection) < 0.0) {
        face = -face;
    }
    vec3 normal = dot(worldNormal, worldNormal) > 1e-12 ? normalize(worldNormal) : face;
    return dot(normal, face) < 0.0 ? -normal : normal;
}

// The normal map applied in a tangent frame built from screen-space derivatives (the vertex
// streams carry no tangents). Falls back to the plain normal where the texture coordinates do
// not span the surface (equal or collinear), so no pixel divides by zero.
vec3 mappedNormal(vec3 normal, vec3 tangentNormal) {
    vec3 dpx = dFdx(worldPosition);
    vec3 dpy = dFdy(worldPosition);
    vec2 duvx = dFdx(texCoord);
    vec2 duvy = dFdy(texCoord);
    float determinant = duvx.x * duvy.y - duvx.y * duvy.x;
    float uvScale = dot(duvx, duvx) + dot(duvy, duvy);
    if (abs(determinant) <= 1e-6 * uvScale || uvScale < 1e-20) {
        return normal;
    }
    // Solve for the surface directions along +u and +uv.y (Schueler 2006, "Normal Mapping without Precomputed Tangents"), perpendicular to the normal.
    vec3 dpyPerp = cross(dpy, normal);
    vec3 dpxPerp = cross(normal, dpx);
    vec3 alongU = dpyPerp * duvx.x + dpxPerp * duvy.x;
    vec3 alongUvY = dpyPerp * duvx.y + dpxPerp * duvy.y;
    float lengthU = dot(alongU, alongU);
    float lengthUvY = dot(alongUvY, alongUvY);
    if (min(lengthU, lengthUvY) < 1e-30) {
        return normal;
    }
    // The solution is scaled by the screen-to-surface determinant; Vulkan's y-down screen makes
    // it negative on faces seen from the front, so restore the sign from the face orientation.
    // Each axis is normalised on its own: the maps are painted per texel, so a tilt means the
    // same angle however the texture is stretched.
    float orientation = dot(cross(dpx, dpy), normal) < 0.0 ? -1.0 : 1.0;
    vec3 tangent = alongU * (orientation * inversesqrt(lengthU));
    vec3 bitangent = alongUvY * (orientation * inversesqrt(lengthUvY));
    // The map's +y runs along +v of the model file, and the loader stores uv.y = 1 - v.
    vec3 mapped = tangent * tangentNormal.x - bitangent * tangentNormal.y + normal * tangentNormal.z;
    return dot(mapped, mapped) > 1e-12 ? normalize(mapped) : normal;
}

// Share of the light that reaches the point: 1 lit, 0 fully shadowed.
float shadowVisibility(vec3 normal, float NdotL) {
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    vec4 clip = light.lightMatrix * vec4(worldPosition, 1.0);
    if (clip.w <= 0.0) {
        return 1.0;
    }
    // A shadow texel covers 2 w / (|row 1 of the projection| * size) world units at depth w; the
    // lookup moves that far along the normal (more at grazing light) to stay clear of acne.
    float rowY = length(vec3(light.lightMatrix[0][1], light.lightMatrix[1][1], light.lightMatrix[2][1]));
    float texelWorld = 2.0 * clip.w * texel.y / max(rowY, 1e-6);
    float offset = texelWorld * (lightParameters.shading.z + lightParameters.shading.y * (1.0 - NdotL));
    clip = light.lightMatrix * vec4(worldPosition + normal * offset, 1.0);
    vec3 ndc = clip.xyz / clip.w;
    if (ndc.z >= 1.0) {
        return 1.0;
    }
    vec2 uv = ndc.xy * 0.5 + 0.5;
#ifdef VORN_HARDWARE_SHADOW_COMPARE
    // Through the comparing sampler, one gather compares 2 x 2 texels. Gathered at the four corners
    // of the texel the point falls in, they hold the same 3 x 3 texels as the loop below; each is
    // counted once (a gather's x, y, z, w are its lower-left, lower-right, upper-right, upper-left).
    vec2 mapSize = vec2(textureSize(shadowMap, 0));
    vec2 corner = floor(uv * mapSize);
    float reference = ndc.z - SHADOW_COMPARE_BIAS;
    vec4 upperLeft = textureGather(shadowMap, corner / mapSize, reference);
    vec4 lowerRight = textureGather(shadowMap, (corner + 1.0) / mapSize, reference);
    float upperRightCorner = textureGather(shadowMap, (corner + vec2(1.0, 0.0)) / mapSize, reference).z;
    float lowerLeftCorner = textureGather(shadowMap, (corner + vec2(0.0, 1.0)) / mapSize, reference).x;
    float lit = dot(upperLeft, vec4(1.0)) + dot(lowerRight.xyz, vec3(1.0)) + upperRightCorner + lowerLeftCorner;
    float samples = 9.0;
#else
    float lit = 0.0;
    for (int y = -PCF_RADIUS; y <= PCF_RADIUS; ++y) {
        for (int x = -PCF_RADIUS; x <= PCF_RADIUS; ++x) {
            float closest = textureLod(shadowMap, uv + vec2(x, y) * texel, 0.0).r;
            lit += ndc.z - SHADOW_COMPARE_BIAS <= closest ? 1.0 : 0.0;
        }
    }
    float samples = float((2 * PCF_RADIUS + 1) * (2 * PCF_RADIUS + 1));
#endif
    return mix(1.0, lit / samples, clamp(lightParameters.ambient.a, 0.0, 1.0));
}

// Cheaper paths for a CPU device follow, each a [performance] switch that the game compiles in
// with a #define after the #version line (see EntityShading); without any, the full shading.

// The diffuse light arriving around the normal N.
vec3 environmentIrradiance(vec3 N) {
#ifdef VORN_SH_IRRADIANCE
    // Ramamoorthi & Hanrahan 2001, "An Efficient Representation for Irradiance Environment Maps":
    // the irradiance cube fitted at start with the real spherical harmonics of bands 0 to 2 (each
    // term here carries its basis constant). Clamped, as the fit may ring below zero.
    vec3 sum = lightParameters.irradianceSh[0].rgb + lightParameters.irradianceSh[1].rgb * N.y +
               lightParameters.irradianceSh[2].rgb * N.z + lightParameters.irradianceSh[3].rgb * N.x +
               lightParameters.irradianceSh[4].rgb * (N.x * N.y) + lightParameters.irradianceSh[5].rgb * (N.y * N.z) +
               lightParameters.irradianceSh[6].rgb * (3.0 * N.z * N.z - 1.0) +
               lightParameters.irradianceSh[7].rgb * (N.x * N.z) +
               lightParameters.irradianceSh[8].rgb * (N.x * N.x - N.y * N.y);
    return max(sum, vec3(0.0));
#else
    return texture(irradianceMap, N).rgb;
#endif
}

// The pre-filtered environment along the reflection R.
vec3 prefilteredReflection(vec3 R, float roughness) {
#ifdef VORN_COARSE_REFLECTIONS
    // Rough surfaces reflect one fixed, small level: one bilinear read instead of a blend of two.
    if (roughness >= COARSE_REFLECTION_ROUGHNESS) {
        return textureLod(prefilteredMap, R, COARSE_REFLECTION_LOD).rgb;
    }
#endif
    return textureLod(prefilteredMap, R, roughness * PREFILTERED_MAX_LOD).rgb;
}

// The split sum's scale and bias of F0 for the environment's specular light.
vec2 environmentBrdf(float NdotV, float roughness) {
#ifdef VORN_ANALYTIC_BRDF
    // Karis 2014, "Physically Based Shading on Mobile": a fitted formula in place of the table.
    vec4 r = roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
    float a004 = min(r.x * r.x, exp2(-9.28 * NdotV)) * r.x + r.y;
    return vec2(-1.04, 1.04) * a004 + r.zw;
#else
    // Between the first and the last texel centre: the entity sampler blends the edges with a black border.
    vec2 lookupSize = vec2(textureSize(brdfLookup, 0));
    vec2 lookup = (vec2(NdotV, roughness) * (lookupSize - 1.0) + 0.5) / lookupSize;
    return texture(brdfLookup, lookup).rg;
#endif
}

// Narkowicz 2015, "ACES Filmic Tone Mapping Curve".
vec3 toneMapAces(vec3 color) {
    return clamp((color * (2.51 * color + 0.03)) / (color * (2.43 * color + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    vec3 albedo = texture(albedoMap, texCoord).rgb;
    vec3 material = texture(materialMap, texCoord).rgb;
    float metallic = clamp(material.r, 0.0, 1.0);
    float roughness = clamp(material.g, MIN_ROUGHNESS, 1.0);
    float occlusion = material.b;
    vec3 emission = texture(emissionMap, texCoord).rgb * entity.entityColor.rgb * entity.entityColor.a;
    vec3 tangentNormal = texture(normalMap, texCoord).xyz * 2.0 - 1.0;

    vec3 toCamera = entity.cameraPosition.xyz - worldPosition;
    vec3 V = dot(toCamera, toCamera) > 1e-12 ? normalize(toCamera) : vec3(0.0, 0.0, 1.0);
    vec3 N = mappedNormal(surfaceNormal(V), tangentNormal);
    vec3 L = -normalize(light.direction.xyz);
    vec3 halfway = V + L;
    vec3 H = dot(halfway, halfway) > 1e-12 ? normalize(halfway) : N;
    float NdotV = clamp(dot(N, V), 1e-4, 1.0);
    float NdotL = max(dot(N, L), 0.0);
    float NdotH = max(dot(N, H), 0.0);
    float VdotH = max(dot(V, H), 0.0);

    vec3 F0 = mix(vec3(0.04), albedo, metallic);

    // Direct light. The light colour is scaled by pi so that it is what a white Lambert surface
    // facing the light reflects.
    vec3 F = fresnelSchlick(VdotH, F0);
    vec3 specular = distributionGgx(NdotH, roughness) * geometrySmithSchlick(NdotV, NdotL, roughness) * F /
                    (4.0 * NdotV * max(NdotL, 1e-4));
    vec3 diffuseWeight = (1.0 - F) * (1.0 - metallic);
    vec3 radiance = light.color.rgb * PI;
    vec3 direct = (diffuseWeight * albedo / PI + specular) * radiance * NdotL;
    if (NdotL > 0.0) {
        direct *= shadowVisibility(N, NdotL);
    }

    // Image-based light.
    vec3 Fenvironment = fresnelSchlickRoughness(NdotV, F0, roughness);
    vec3 environmentDiffuseWeight = (1.0 - Fenvironment) * (1.0 - metallic);
    vec3 irradiance = environmentIrradiance(N) + lightParameters.ambient.rgb;
    vec3 R = reflect(-V, N);
    vec3 prefiltered = prefilteredReflection(R, roughness);
    vec2 scaleBias = environmentBrdf(NdotV, roughness);
    vec3 environment = environmentDiffuseWeight * irradiance * albedo + prefiltered * (F0 * scaleBias.x + scaleBias.y);
    environment *= lightParameters.environment.rgb * occlusion;

    vec3 color = (direct + environment + emission) * entity.brightness * entity.frameColor.rgb;
    outColor = vec4(toneMapAces(color * lightParameters.shading.x), 1.0);
#ifdef EMISSION_OUTPUT
    outEmission = vec4(emission * entity.brightness, 1.0);
#endif
}
