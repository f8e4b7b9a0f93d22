// A little planet for a ball skin: oceans, green and brown land and white poles, drawn from the
// ball's own coordinates so the continents roll with it. One colour per face keeps the low-poly
// look; lit by the scene's sky and sun like the course.
#pragma default _Gloss 0.3
#pragma default _OceanDeep 0.1 0.32 0.78 1
#pragma default _OceanShallow 0.24 0.58 0.96 1
#pragma default _Land 0.32 0.68 0.3 1
#pragma default _Highland 0.6 0.5 0.3 1
#pragma default _Ice 0.95 0.97 1 1
#include "lib/lighting.glsl"

#ifdef VERTEX
#include "lib/ball_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform float _Gloss;
uniform vec4 _OceanDeep;
uniform vec4 _OceanShallow;
uniform vec4 _Land;
uniform vec4 _Highland;
uniform vec4 _Ice;
flat in vec3 v_face;
in vec3 v_world;
in vec3 v_normal;

float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1) * 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float valueNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
void main() {
    vec3 p = normalize(v_face);
    float h = valueNoise(p * 2.2 + 1.7) * 0.62 + valueNoise(p * 4.6 + 7.1) * 0.26 + valueNoise(p * 9.0 + 3.3) * 0.12;
    bool land = h > 0.45;
    vec3 albedo = land ? mix(_Land.rgb, _Highland.rgb, smoothstep(0.58, 0.68, h))
                       : mix(_OceanDeep.rgb, _OceanShallow.rgb, smoothstep(0.3, 0.48, h));
    albedo = mix(albedo, _Ice.rgb, step(0.9, abs(p.y)));
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos.xyz - v_world);
    float shine = pow(max(dot(normalize(-_LightDir.xyz + toEye), n), 0.0), 48.0) * _Gloss * (land ? 0.15 : 1.0);
    vec3 colour = albedo * surfaceLight(n, v_world) + _LightColor.rgb * shine;
    o_color = vec4(applyFog(colour, fogAmount(v_world)), 1.0);
}
#endif
