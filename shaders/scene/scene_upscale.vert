#version 450
// The scaled scene's enlargement onto the window: a triangle over the whole window, with texture
// coordinates over the part of the scene's target the scene used this frame (`scene` of it from
// its top-left corner) and over the part of the glow's target the glow used (`glow`: the same
// share, unless the glow is drawn below the scene's resolution and its extent was rounded down).

layout(push_constant) uniform UsedShares {
    vec2 scene;
    vec2 glow;
} used;

layout(location = 0) out vec2 sceneUv;
layout(location = 1) out vec2 glowUv;

void main() {
    vec2 corner = vec2((gl_VertexIndex << 1) & 2, gl_VertexIndex & 2);  // (0, 0), (2, 0), (0, 2)
    sceneUv = corner * used.scene;
    glowUv = corner * used.glow;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
