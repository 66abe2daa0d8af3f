#version 450
// A triangle that covers the whole target, with texture coordinates that span the source's used
// part once (`usedShare` of it from its top-left corner: all of it unless the scene is drawn below
// its largest size), so a source of any size is read across the whole screen. At depth 0, like the
// full-resolution composite, so it lies over the scene.

layout(push_constant) uniform Source {
    vec2 usedShare;
} source;

layout(location = 0) out vec2 uv;

void main() {
    vec2 corner = vec2((gl_VertexIndex << 1) & 2, gl_VertexIndex & 2);  // (0, 0), (2, 0), (0, 2)
    uv = corner * source.usedShare;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
