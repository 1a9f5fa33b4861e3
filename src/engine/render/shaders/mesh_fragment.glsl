#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec4 vLight;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;       // 0 none, 1 hard, 2 soft
uniform float uShadowTexel;    // one texel in map uv
uniform bool uReceiveShadows;
uniform vec3 uLightDir;        // the way the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamera;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform float uFlash;
out vec4 fragColor;

float SunShadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    // Four bilinear comparisons, each already a 2×2 filter: a soft 4×4 texel edge.
    float d = uShadowTexel;
    float s = texture(uShadowMap, p + vec3(-d, -d, 0.0));
    s += texture(uShadowMap, p + vec3(d, -d, 0.0));
    s += texture(uShadowMap, p + vec3(-d, d, 0.0));
    s += texture(uShadowMap, p + vec3(d, d, 0.0));
    return s * 0.25;
}

void main() {
    vec4 albedo = uBaseColor * vColor;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float sun = max(dot(n, -uLightDir), 0.0);
    if (sun > 0.0 && uShadowMode > 0 && uReceiveShadows) sun *= SunShadow();
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * sun;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPositionRange[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
        light += uPointColor[i] * (fade * fade) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    light += vec3(0.75, 0.8, 1.0) * uFlash;
    vec3 c = albedo.rgb * light + uEmissive;
    float fog = exp(-uFogDensity * length(vWorld - uCamera));
    fragColor = vec4(mix(uFogColor, c, fog), albedo.a);
}
