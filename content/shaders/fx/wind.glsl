// An updraft: pale streaks rising through a soft column, on a quad that turns to face the
// camera. The streaks climb a whole number of times per turn of the shader clock
// ("_GlobalTime", 0 to 1), so its wrap does not show.
#pragma default _Color 1 0.93 0.78 0.5
#pragma default _Streaks 5
#include "lib/scene_globals.glsl"

#ifdef VERTEX
#include "lib/tinted_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform vec4 _Color;
uniform float _Streaks;
in vec2 v_uv;
in vec4 v_color;
void main() {
    // Soft at the sides and the top, full at the base.
    float across = 1.0 - abs(v_uv.x - 0.5) * 2.0;
    float column = smoothstep(0.0, 0.6, across) * (1.0 - smoothstep(0.55, 1.0, v_uv.y));
    // Thin streaks in a few lanes, each climbing at its own whole-number rate.
    float lane = floor(v_uv.x * _Streaks);
    float rate = 16.0 + 4.0 * mod(lane * 7.0, 3.0);
    float rise = fract(v_uv.y * 1.5 - _GlobalTime * rate + lane * 0.37);
    float streak = smoothstep(0.0, 0.15, rise) * (1.0 - smoothstep(0.35, 0.6, rise));
    float thin = 1.0 - abs(fract(v_uv.x * _Streaks) - 0.5) * 2.0;
    float a = column * (0.18 + 0.82 * streak * smoothstep(0.3, 0.9, thin));
    o_color = vec4(_Color.rgb * v_color.rgb, _Color.a * v_color.a * a);
}
#endif
