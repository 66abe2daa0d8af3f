#version 450
// Emission pass: only what the surface emits, tinted as the entity shader tints it. Surfaces that
// emit nothing come out black but still write depth, hiding the glow of what lies behind them.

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

layout(set = 0, binding = 1) uniform sampler2D emissionMap;

layout(location = 0) in vec2 texCoord;

layout(location = 0) out vec4 outColor;

void main() {
    vec3 emission = texture(emissionMap, texCoord).rgb * entity.entityColor.rgb * entity.entityColor.a;
    outColor = vec4(emission * entity.brightness, 1.0);
}
