#version 450
// Places the unrefined triangle in the world: plain interpolation between its corners.

// "cw" in Vulkan's upper-left domain keeps the triangle's own winding (see pn_triangles.tese).
layout(triangles, equal_spacing, cw) in;

layout(set = 1, binding = 1) uniform TessEvalUniforms {
    mat4 viewProjection;
    mat4 model;
    mat4 normalMatrix;
    float tessAlpha;
} evaluation;

layout(location = 0) in vec3 inPosition[];
layout(location = 1) in vec3 inNormal[];
layout(location = 2) in vec2 inTexCoord[];

layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec3 worldNormal;
layout(location = 2) out vec2 texCoord;

void main() {
    vec3 weights = gl_TessCoord;
    vec3 position = inPosition[0] * weights.x + inPosition[1] * weights.y + inPosition[2] * weights.z;
    vec3 normal = inNormal[0] * weights.x + inNormal[1] * weights.y + inNormal[2] * weights.z;

    vec4 world = evaluation.model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(evaluation.normalMatrix) * normal;
    texCoord = inTexCoord[0] * weights.x + inTexCoord[1] * weights.y + inTexCoord[2] * weights.z;
    gl_Position = evaluation.viewProjection * world;
}
