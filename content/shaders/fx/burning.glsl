// The burning ball: its colour heats from "_Color" to a flickering glow as "_Power" rises from
// 0 to 1 (and may go a little past it). The flicker runs on the shader clock.
#pragma instanced vec4 _Color
#pragma default _Color 0.25 0.12 0.08 1
#pragma default _GlowColor 1.0 0.55 0.12 1
#pragma default _Power 0
#include "lib/lighting.glsl"

#ifdef VERTEX
out vec3 v_lit;
out vec3 v_local;
out vec4 v_world;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_world = vec4(world.xyz, n.y);
    v_local = a_position;
    v_lit = (_Color * a_color).rgb * surfaceLight(n, world.xyz);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _NoiseBumpTexGlobal;
uniform vec4 _GlowColor;
uniform float _Power;
in vec3 v_lit;
in vec3 v_local;
in vec4 v_world;
void main() {
    // Embers: noise on the ball's own surface, moving one whole texture per clock turn.
    float ember = texture(_NoiseBumpTexGlobal, v_local.xy * 0.9 + vec2(0.0, _GlobalTime)).r;
    float heat = clamp(_Power, 0.0, 1.5);
    vec3 glow = _GlowColor.rgb * (0.7 + 0.6 * ember) * heat;
    o_color = vec4(mix(v_lit, glow, clamp(heat, 0.0, 1.0) * 0.85), 1.0);
}
#endif
