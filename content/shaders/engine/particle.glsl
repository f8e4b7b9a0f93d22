// Particles: camera-facing quads with a soft round dot, tinted by their vertex colour.
#pragma default _Color 1 1 1 1
#include "lib/scene_globals.glsl"

#ifdef VERTEX
#include "lib/tinted_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() {
    float r = length(v_uv - 0.5) * 2.0;
    float disc = 1.0 - smoothstep(0.55, 1.0, r);
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    o_color = vec4(c.rgb, c.a * disc);
}
#endif
