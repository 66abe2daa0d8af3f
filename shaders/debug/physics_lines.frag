#version 450
// Physics debug lines: the colour as given, unlit.

layout(location = 0) in vec4 color;

layout(location = 0) out vec4 outColor;

void main() {
    outColor = color;
}
