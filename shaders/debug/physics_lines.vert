#version 450
// Physics debug lines: world-space ends with a colour each.

layout(push_constant) uniform Lines {
    mat4 viewProjection;
    vec4 cameraPosition;
} lines;

layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inColor;

layout(location = 0) out vec4 color;

void main() {
    color = inColor;
    // Pulled a little towards the camera, so edges lying on a drawn surface win its depth test.
    vec3 position = mix(inPosition, lines.cameraPosition.xyz, 0.004);
    gl_Position = lines.viewProjection * vec4(position, 1.0);
}
