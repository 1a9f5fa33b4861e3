#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
flat in int vAdditive;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a;
    if (vShape == 0) {
        a = smoothstep(1.0, 0.2, r);              // soft disc
    } else if (vShape == 1) {
        a = (1.0 - abs(vUv.x)) * smoothstep(1.0, 0.6, abs(vUv.y));  // streak
    } else if (vShape == 2) {
        vec2 p = vec2(vUv.x * 1.15, vUv.y * 1.15 + 0.2);          // heart
        float h = pow(dot(p, p) - 1.0, 3.0) - p.x * p.x * p.y * p.y * p.y;
        a = 1.0 - smoothstep(-0.02, 0.02, h);
    } else {
        a = pow(max(1.0 - r, 0.0), 2.0);         // spark: bright core
    }
    a *= vColor.a;
    if (a < 0.004) discard;
    if (vAdditive == 1) fragColor = vec4(vColor.rgb * a * vFog, 0.0);
    else fragColor = vec4(mix(uFogColor, vColor.rgb, vFog) * a, a);
}
