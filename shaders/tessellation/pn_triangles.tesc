#version 450
// Curved point-normal (PN) triangles (Vlachos, Peters, Boyd, Mitchell 2001, "Curved PN
// Triangles"): from the three corners and their normals, the control points of a cubic Bezier
// patch for the position and of a quadratic one for the normal, once per patch. Corner i is
// vertex i of the patch; b_ijk weights corner 1 with i, corner 2 with j and corner 3 with k.

layout(vertices = 3) out;

layout(set = 1, binding = 0) uniform TessControlUniforms {
    float tessLevel;
} control;

layout(location = 0) in vec3 inPosition[];
layout(location = 1) in vec3 inNormal[];
layout(location = 2) in vec2 inTexCoord[];

layout(location = 0) out vec3 outPosition[];
layout(location = 1) out vec3 outNormal[];
layout(location = 2) out vec2 outTexCoord[];

// The six edge points and the centre point of the cubic patch (the corners are the vertices).
layout(location = 3) patch out vec3 b210;
layout(location = 4) patch out vec3 b120;
layout(location = 5) patch out vec3 b021;
layout(location = 6) patch out vec3 b012;
layout(location = 7) patch out vec3 b102;
layout(location = 8) patch out vec3 b201;
layout(location = 9) patch out vec3 b111;
// The mid-edge normals of the quadratic normal patch.
layout(location = 10) patch out vec3 n110;
layout(location = 11) patch out vec3 n011;
layout(location = 12) patch out vec3 n101;

// A third of the way from p to q, projected onto the tangent plane at p.
vec3 edgePoint(vec3 p, vec3 q, vec3 n) {
    return (2.0 * p + q - dot(q - p, n) * n) / 3.0;
}

// The normal halfway along the edge, mirrored across the plane normal to the edge so that an
// inflection along the edge is kept.
vec3 midEdgeNormal(vec3 p, vec3 q, vec3 np, vec3 nq) {
    vec3 edge = q - p;
    float length2 = dot(edge, edge);
    vec3 sum = np + nq;
    vec3 mirrored = length2 > 1e-20 ? sum - (2.0 * dot(edge, sum) / length2) * edge : sum;
    return dot(mirrored, mirrored) > 1e-20 ? normalize(mirrored) : np;
}

vec3 safeNormalize(vec3 v) {
    return dot(v, v) > 1e-20 ? normalize(v) : vec3(0.0);
}

void main() {
    outPosition[gl_InvocationID] = inPosition[gl_InvocationID];
    outNormal[gl_InvocationID] = inNormal[gl_InvocationID];
    outTexCoord[gl_InvocationID] = inTexCoord[gl_InvocationID];

    if (gl_InvocationID == 0) {
        vec3 p1 = inPosition[0], p2 = inPosition[1], p3 = inPosition[2];
        vec3 n1 = safeNormalize(inNormal[0]), n2 = safeNormalize(inNormal[1]), n3 = safeNormalize(inNormal[2]);

        b210 = edgePoint(p1, p2, n1);
        b120 = edgePoint(p2, p1, n2);
        b021 = edgePoint(p2, p3, n2);
        b012 = edgePoint(p3, p2, n3);
        b102 = edgePoint(p3, p1, n3);
        b201 = edgePoint(p1, p3, n1);
        vec3 edgeMean = (b210 + b120 + b021 + b012 + b102 + b201) / 6.0;
        vec3 cornerMean = (p1 + p2 + p3) / 3.0;
        b111 = edgeMean + (edgeMean - cornerMean) * 0.5;

        n110 = midEdgeNormal(p1, p2, n1, n2);
        n011 = midEdgeNormal(p2, p3, n2, n3);
        n101 = midEdgeNormal(p3, p1, n3, n1);

        gl_TessLevelOuter[0] = control.tessLevel;
        gl_TessLevelOuter[1] = control.tessLevel;
        gl_TessLevelOuter[2] = control.tessLevel;
        gl_TessLevelInner[0] = control.tessLevel;
    }
}
