// Sand in a sand-clock box, lit like the course. The mesh (one unit tall around its origin) is
// the box's inside: its lower half fills up to "_T" (0 empty, 1 full) while the pile in its upper
// half, resting on the neck, runs out. Drawn without culling, so the far walls close the piles.
#pragma instanced vec4 _Color
#pragma instanced float _T
#pragma default _Color 0.95 0.8 0.45 1
#pragma default _T 1
#include "lib/lighting.glsl"

#ifdef VERTEX
out vec4 v_color;
out vec4 v_world;
out float v_height;
out float v_level;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_world = vec4(world.xyz, ballShadowStrength(_PlayerPos.y - world.y, n.y));
    v_height = a_position.y + 0.5;
    v_level = clamp(_T, 0.0, 1.0);
    vec4 albedo = _Color * a_color;
    v_color = vec4(applyFog(albedo.rgb * surfaceLight(n, world.xyz), fogAmount(world.xyz)), albedo.a);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec4 v_color;
in vec4 v_world;
in float v_height;
in float v_level;
void main() {
    bool lower = v_height < 0.5 * v_level;
    bool upper = v_height >= 0.5 && v_height < 1.0 - 0.5 * v_level;
    if (!lower && !upper) discard;
    o_color = vec4(shadowed(v_color.rgb, v_world.xyz, v_world.w), v_color.a);
}
#endif
