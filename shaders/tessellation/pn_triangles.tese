#version 450
// Evaluates the PN-triangle patch made by the control stage at one point of the subdivided
// triangle and places it in the world. tessAlpha blends from the flat triangle (0) to the curved
// patch (1).

// Vulkan's tessellation domain has its origin at the upper left, which mirrors the domain against
// OpenGL's: "cw" here keeps the patch's own (counter-clockwise) winding on the triangles made.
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

layout(location = 3) patch in vec3 b210;
layout(location = 4) patch in vec3 b120;
layout(location = 5) patch in vec3 b021;
layout(location = 6) patch in vec3 b012;
layout(location = 7) patch in vec3 b102;
layout(location = 8) patch in vec3 b201;
layout(location = 9) patch in vec3 b111;
layout(location = 10) patch in vec3 n110;
layout(location = 11) patch in vec3 n011;
layout(location = 12) patch in vec3 n101;

layout(location = 0) out vec3 worldPosition;
layout(location = 1) out vec3 worldNormal;
layout(location = 2) out vec2 texCoord;

void main() {
    // Barycentric weights of corners 1, 2 and 3.
    float w1 = gl_TessCoord.x;
    float w2 = gl_TessCoord.y;
    float w3 = gl_TessCoord.z;

    vec3 flatPosition = inPosition[0] * w1 + inPosition[1] * w2 + inPosition[2] * w3;
    vec3 flatNormal = inNormal[0] * w1 + inNormal[1] * w2 + inNormal[2] * w3;

    vec3 curvedPosition = inPosition[0] * (w1 * w1 * w1) + inPosition[1] * (w2 * w2 * w2) +
                          inPosition[2] * (w3 * w3 * w3) +
                          3.0 * (b210 * (w1 * w1 * w2) + b120 * (w1 * w2 * w2) + b201 * (w1 * w1 * w3) +
                                 b021 * (w2 * w2 * w3) + b102 * (w1 * w3 * w3) + b012 * (w2 * w3 * w3)) +
                          6.0 * b111 * (w1 * w2 * w3);
    vec3 curvedNormal = normalize(inNormal[0]) * (w1 * w1) + normalize(inNormal[1]) * (w2 * w2) +
                        normalize(inNormal[2]) * (w3 * w3) + n110 * (w1 * w2) + n011 * (w2 * w3) +
                        n101 * (w1 * w3);

    vec3 position = mix(flatPosition, curvedPosition, evaluation.tessAlpha);
    vec3 normal = mix(flatNormal, curvedNormal, evaluation.tessAlpha);

    vec4 world = evaluation.model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = mat3(evaluation.normalMatrix) * normal;
    texCoord = inTexCoord[0] * w1 + inTexCoord[1] * w2 + inTexCoord[2] * w3;
    gl_Position = evaluation.viewProjection * world;
}
