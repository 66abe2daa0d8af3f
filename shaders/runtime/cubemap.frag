#version 450
// Sky box: the environment seen along the direction from the eye.

layout(set = 0, binding = 3) uniform samplerCube environment;

layout(location = 0) in vec3 direction;
layout(location = 0) out vec4 outColor;

void main() {
    outColor = vec4(texture(environment, direction).rgb, 1.0);
}
