// Course pieces: flat-shaded, lit by the scene's sky and sun, with the ball's shadow and fog.
// HIGH_RES adds a fine bump and colour grain from the global noise texture
// "_NoiseBumpTexGlobal", and the ball's glow per pixel; with GLOSSY also the sun's highlight
// ("_Gloss"), which only shows on shiny things (on dull ones it would cost every pixel for
// nothing). The light at the face's own normal is
// worked out per vertex; a pixel only scales it by what its bumped normal changes (see
// lightSlope), in brightness. MAIN_TEX samples "_MainTex" (scaled and moved by "_MainTex_ST"); without it the
// pieces are plain "_Color", which saves a texture read per pixel.
#pragma keywords HIGH_RES MAIN_TEX GLOSSY
#pragma instanced vec4 _Color
#pragma instanced vec4 _MainTex_ST
#pragma tint _Color
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0
#pragma default _Gloss 0.25
#pragma default _BumpScale 0.6
#include "lib/lighting.glsl"

#ifdef VERTEX
// Few varyings keep the software rasteriser quick: the world point carries the ball shadow's
// strength in w, and the low-resolution variant hands over colour already lit.
out vec4 v_world;
out vec4 v_color;
#if defined(HIGH_RES) || defined(MAIN_TEX)
#define SEPARATE_FOG 1
out float v_fog;
#endif
#ifdef MAIN_TEX
out vec2 v_uv;
#endif
#ifdef HIGH_RES
uniform float _BumpScale;
out vec3 v_normal;
#ifdef GLOSSY
out vec3 v_half;
#endif
out vec4 v_light;  // rgb: the light at the face's normal; a: the part of it that turns with the normal
out vec3 v_tilt;
flat out float v_across;
#endif
// SNOW_COVER (set by a shader that includes this one): faces that look up lie under snow, with
// a hint of their own colour left.
vec4 snowCovered(vec4 albedo, vec3 n) {
#ifdef SNOW_COVER
    float cover = smoothstep(0.45, 0.8, n.y) * 0.9;
    return vec4(mix(albedo.rgb, vec3(1.0), cover), albedo.a);
#else
    return albedo;
#endif
}
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_world = vec4(world.xyz, ballShadowStrength(_PlayerPos.y - world.y, n.y));
#ifdef MAIN_TEX
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
    vec4 albedo = snowCovered(_Color * a_color, n);
#ifdef HIGH_RES
    // What does not change across a face is worked out here: the noise's plane (the two axes
    // across the face) and the sun's half vector.
    vec3 a = abs(n);
    v_across = a.y > max(a.x, a.z) ? 0.0 : (a.x > a.z ? 1.0 : 2.0);
    v_normal = n;
#ifdef GLOSSY
    v_half = -_LightDir.xyz + normalize(u_cameraPos.xyz - world.xyz);
#endif
    v_color = albedo;
    vec3 light = hemisphereAmbient(n) + directLight(n) + flatLight();
    vec3 slope = lightSlope(n);
    float brightness = max(dot(light, kLuma), 0.05);
    v_light = vec4(light, dot(slope, n) / brightness);
    v_tilt = slope * (_BumpScale / brightness);
#else
    v_color = vec4(albedo.rgb * surfaceLight(n, world.xyz), albedo.a);
#endif
#ifdef SEPARATE_FOG
    v_fog = fogAmount(world.xyz);
#else
    // Fogged here too; the ball's shadow, near the camera where there is no fog, darkens the
    // result per pixel.
    v_color.rgb = applyFog(v_color.rgb, fogAmount(world.xyz));
#endif
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
#ifdef MAIN_TEX
uniform sampler2D _MainTex;
in vec2 v_uv;
#endif
#ifdef HIGH_RES
uniform sampler2D _NoiseBumpTexGlobal;
uniform float _Gloss;
uniform float _BumpScale;
#endif
in vec4 v_world;
in vec4 v_color;
#if defined(HIGH_RES) || defined(MAIN_TEX)
#define SEPARATE_FOG 1
in float v_fog;
#endif
#ifdef HIGH_RES
in vec3 v_normal;
#ifdef GLOSSY
in vec3 v_half;
#endif
in vec4 v_light;
in vec3 v_tilt;
flat in float v_across;
#endif
void main() {
    vec4 albedo = v_color;
#ifdef MAIN_TEX
    albedo *= texture(_MainTex, v_uv);
#endif
#ifdef HIGH_RES
    // Noise looked up in world space on the two axes across the face.
    vec2 plane = v_across < 0.5 ? v_world.xz : (v_across < 1.5 ? v_world.zy : v_world.xy);
    // One read gives both: the bump in rgb, the grain in alpha (the scenes' "noise_course").
    vec4 noise = texture(_NoiseBumpTexGlobal, plane * 0.15);
    vec3 bump = noise.rgb - 0.5;
    vec3 n = v_normal + bump * _BumpScale;
    float unit = inversesqrt(dot(n, n));
    // The turning part of the light at the unit bumped normal n * unit, from its slope; the rest
    // stays as it is.
    float turned = 1.0 - v_light.a + (v_light.a + dot(bump, v_tilt)) * unit;
    vec3 toBall = _PlayerPos.xyz - v_world.xyz;
    vec3 light = (0.84 + 0.32 * noise.a) * (v_light.rgb * turned + ballGlow(toBall, dot(v_normal, toBall)));
    vec3 colour = albedo.rgb * light;
#ifdef GLOSSY
    // The highlight to the 32nd power by squaring: far cheaper than pow on a software rasteriser.
    float spec = max(dot(n, v_half) * unit * inversesqrt(dot(v_half, v_half)), 0.0);
    spec *= spec;
    spec *= spec;
    spec *= spec;
    spec *= spec;
    spec *= spec;
    colour += _LightColor.rgb * (spec * _Gloss);
#endif
    colour = shadowed(colour, v_world.xyz, v_world.w);
#else
    vec3 colour = shadowed(albedo.rgb, v_world.xyz, v_world.w);
#endif
#ifdef SEPARATE_FOG
    colour = applyFog(colour, v_fog);
#endif
    o_color = vec4(colour, albedo.a);
}
#endif
