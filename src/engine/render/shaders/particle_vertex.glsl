#version 330 core
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aAxisKind;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
flat out int vAdditive;
out float vFog;
void main() {
    // A triangle strip: corners (-1,-1), (1,-1), (-1,1), (1,1).
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;
    vec3 centre = aPositionSize.xyz;
    float size = aPositionSize.w;
    int kind = int(aAxisKind.w + 0.5);
    vShape = kind & 3;
    vAdditive = kind >> 2;
    vec3 world;
    if (vShape == 1) {
        // A streak: along its axis, as wide as its size, turned to face the camera.
        vec3 axis = aAxisKind.xyz;
        vec3 toCamera = normalize(uCamera - centre);
        vec3 side = cross(axis, toCamera);
        float len = length(side);
        side = len > 1e-5 ? side / len : uRight;
        world = centre + side * (size * 0.5 * corner.x) + axis * (0.5 * corner.y);
    } else {
        world = centre + (uRight * corner.x + uUp * corner.y) * (size * 0.5);
    }
    vUv = corner;
    vColor = aColor;
    vFog = exp(-uFogDensity * length(world - uCamera));
    gl_Position = uViewProjection * vec4(world, 1.0);
}
