// The ghost of the best run: a pale see-through ball, clearer in the middle and a deeper blue at
// its rim so that its outline reads against grass, sand and snow alike. "_Color"'s alpha is its
// opacity.
#pragma instanced vec4 _Color
#pragma default _Color 0.85 0.92 1.0 0.35
#include "lib/lighting.glsl"

#ifdef VERTEX
out vec3 v_lit;
out float v_alpha;
out float v_rim;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_lit = _Color.rgb * (0.55 + 0.45 * surfaceLight(n, world.xyz));
    v_alpha = _Color.a;
    v_rim = 1.0 - abs(dot(n, normalize(u_cameraPos.xyz - world.xyz)));
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_lit;
in float v_alpha;
in float v_rim;
void main() {
    float rim = v_rim * v_rim;
    float alpha = clamp(v_alpha * (0.55 + 1.5 * rim), 0.0, 1.0);
    o_color = vec4(mix(v_lit, vec3(0.16, 0.34, 0.78), rim * 0.7), alpha);
}
#endif
