#version 450
// A triangle that covers the whole target, made from the vertex index alone (no vertex input).
// Its depth is 0, the nearest value, so it passes the less-or-equal depth test everywhere and the
// composite lies over the scene, not only over the empty background.

void main() {
    vec2 corner = vec2((gl_VertexIndex << 1) & 2, gl_VertexIndex & 2);  // (0, 0), (2, 0), (0, 2)
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
