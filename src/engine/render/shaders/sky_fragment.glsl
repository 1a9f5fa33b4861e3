#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
uniform vec2 uViewport;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform float uSunBrightness;
uniform vec3 uSunColor;
uniform float uFlash;
out vec4 fragColor;
void main() {
    vec2 ndc = gl_FragCoord.xy / uViewport * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamera);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));
    // Below the horizon the haze darkens a little towards the ground.
    sky = mix(sky, uHorizon * 0.8, clamp(-dir.y * 3.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDir), 0.0);
    sky += uSunColor * uSunBrightness * (smoothstep(0.9985, 0.9992, toSun) + 0.25 * pow(toSun, 64.0));
    sky += uFlash * vec3(0.55, 0.6, 0.75);
    fragColor = vec4(sky, 1.0);
}
