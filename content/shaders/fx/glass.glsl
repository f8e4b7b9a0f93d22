// The glass ball: a see-through tinted ball with two wandering light points inside, "_L0" and
// "_L1" (positions in the ball's own space, xyz; w unused).
#pragma instanced vec4 _Color
#pragma default _Color 0.7 0.9 1.0 0.45
#pragma default _LightColor0 1.0 0.95 0.6 1
#pragma default _LightColor1 0.6 0.9 1.0 1
#include "lib/lighting.glsl"

#ifdef VERTEX
out vec3 v_lit;
out vec3 v_local;
out float v_alpha;
out float v_rim;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_local = a_position;
    v_lit = _Color.rgb * surfaceLight(n, world.xyz);
    v_alpha = _Color.a;
    v_rim = 1.0 - abs(dot(n, normalize(u_cameraPos.xyz - world.xyz)));
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 _L0;
uniform vec4 _L1;
uniform vec4 _LightColor0;
uniform vec4 _LightColor1;
in vec3 v_lit;
in vec3 v_local;
in float v_alpha;
in float v_rim;
void main() {
    // Each point lights the glass near it, seen through the ball's surface.
    vec3 d0 = v_local - _L0.xyz, d1 = v_local - _L1.xyz;
    vec3 glow = _LightColor0.rgb / (1.0 + dot(d0, d0) * 40.0) + _LightColor1.rgb / (1.0 + dot(d1, d1) * 40.0);
    float alpha = clamp(v_alpha + v_rim * 0.4 + (glow.r + glow.g + glow.b) * 0.3, 0.0, 1.0);
    o_color = vec4(v_lit + glow, alpha);
}
#endif
