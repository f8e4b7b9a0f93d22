// A beach ball: six coloured segments from pole to pole with white caps, taken from the ball's
// own coordinates so the stripes roll with it. Glossy plastic, lit like the course.
#pragma default _Gloss 0.6
#pragma default _Stripe0 0.94 0.24 0.24 1
#pragma default _Stripe1 0.11 0.49 0.84 1
#pragma default _Stripe2 0.99 0.77 0.1 1
#pragma default _Cap 1 1 1 1
#include "lib/lighting.glsl"

#ifdef VERTEX
#include "lib/ball_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform float _Gloss;
uniform vec4 _Stripe0;
uniform vec4 _Stripe1;
uniform vec4 _Stripe2;
uniform vec4 _Cap;
flat in vec3 v_face;
in vec3 v_world;
in vec3 v_normal;
void main() {
    vec3 p = normalize(v_face);
    // Every second segment is white; the coloured ones take the three colours in turn.
    float segment = floor((atan(p.x, p.z) + 3.14159265) / 1.04719755);
    int k = int(mod(segment, 6.0));
    vec3 albedo = k == 0 ? _Stripe0.rgb : k == 2 ? _Stripe1.rgb : k == 4 ? _Stripe2.rgb : _Cap.rgb;
    albedo = mix(albedo, _Cap.rgb, step(0.92, abs(p.y)));
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPos.xyz - v_world);
    float shine = pow(max(dot(normalize(-_LightDir.xyz + toEye), n), 0.0), 40.0) * _Gloss;
    vec3 colour = albedo * surfaceLight(n, v_world) + _LightColor.rgb * shine;
    o_color = vec4(applyFog(colour, fogAmount(v_world)), 1.0);
}
#endif
