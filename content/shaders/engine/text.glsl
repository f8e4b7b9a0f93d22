// 3D text: glyph coverage from the font atlas (alpha) times the vertex colour.
#pragma default _Color 1 1 1 1

#ifdef VERTEX
#include "lib/tinted_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    if (c.a < 0.02) discard;
    o_color = c;
}
#endif
