#version 450
// Entity fragment shader: albedo lit by the directional light with a little ambient light, plus
// the emission map. The descriptor set is the full entity layout, so the physically based shader
// can replace this one without touching the pipelines.

layout(set = 0, binding = 0) uniform EntityUniforms {
    vec4 frameColor;
    mat4 model;
    mat4 normalMatrix;
    mat4 viewProjection;
    vec4 cameraPosition;
    vec4 entityColor;
    float brightness;
    float time;
} entity;

layout(set = 0, binding = 1) uniform Light {
    vec4 color;
    vec4 direction;   // towards which the light shines
    mat4 lightMatrix;
} light;

layout(set = 0, binding = 2) uniform LightParameters {
    vec4 first;
    vec4 second;
    vec4 third;
} lightParameters;

layout(set = 0, binding = 3) uniform sampler2D albedoMap;
layout(set = 0, binding = 4) uniform sampler2D normalMap;
layout(set = 0, binding = 5) uniform sampler2D roughnessMap;
layout(set = 0, binding = 6) uniform sampler2D metallicMap;
layout(set = 0, binding = 7) uniform sampler2D aoMap;
layout(set = 0, binding = 8) uniform sampler2D emissionMap;
layout(set = 0, binding = 9) uniform samplerCube irradianceMap;
layout(set = 0, binding = 10) uniform samplerCube prefilteredMap;
layout(set = 0, binding = 11) uniform sampler2D brdfLookup;
layout(set = 0, binding = 12) uniform sampler2D shadowMap;

layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec3 worldNormal;
layout(location = 2) in vec2 texCoord;

layout(location = 0) out vec4 outColor;

const float AMBIENT = 0.1;

void main() {
    vec3 albedo = texture(albedoMap, texCoord).rgb * entity.entityColor.rgb;
    float occlusion = texture(aoMap, texCoord).r;
    vec3 normal = normalize(worldNormal);
    float diffuse = max(dot(normal, -normalize(light.direction.xyz)), 0.0);
    vec3 lit = albedo * (AMBIENT * occlusion + diffuse * light.color.rgb);
    vec3 emission = texture(emissionMap, texCoord).rgb;
    outColor = vec4((lit + emission) * entity.brightness, 1.0) * entity.frameColor;
}
