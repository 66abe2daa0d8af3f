#version 450
// Force field: a faintly lit, glowing lattice whose coverage comes from the albedo map's alpha.
// Seen at a grazing angle the field covers more of what lies behind it, as a thin shell would.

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

layout(set = 0, binding = 3) uniform sampler2D albedoMap;  // rgb colour, a coverage
layout(set = 0, binding = 6) uniform sampler2D emissionMap;

layout(location = 0) in vec3 worldPosition;
layout(location = 1) in vec3 worldNormal;
layout(location = 2) in vec2 texCoord;

layout(location = 0) out vec4 outColor;
#ifdef EMISSION_OUTPUT
// The glow's emission, where the scene's pass holds it: as the glow's own emission pass draws the
// field, tinted by the entity colour and opaque, so it hides the glow behind it there too.
layout(location = 1) out vec4 outEmission;
#endif

const float AMBIENT = 0.2;     // share of the albedo seen without any glow
const float GRAZING_COVER = 0.3;

void main() {
    vec4 albedo = texture(albedoMap, texCoord);
    vec3 emission = texture(emissionMap, texCoord).rgb;

    vec3 toCamera = entity.cameraPosition.xyz - worldPosition;
    float facing = 1.0;
    if (dot(toCamera, toCamera) > 1e-12 && dot(worldNormal, worldNormal) > 1e-12) {
        facing = abs(dot(normalize(toCamera), normalize(worldNormal)));
    }
    float grazing = 1.0 - facing;
    float coverage = albedo.a + (1.0 - albedo.a) * GRAZING_COVER * grazing * grazing * grazing;

    vec3 color = (albedo.rgb * AMBIENT + emission) * entity.brightness * entity.frameColor.rgb;
    outColor = vec4(color, clamp(coverage, 0.0, 1.0));
#ifdef EMISSION_OUTPUT
    outEmission = vec4(emission * entity.entityColor.rgb * entity.entityColor.a * entity.brightness, 1.0);
#endif
}
