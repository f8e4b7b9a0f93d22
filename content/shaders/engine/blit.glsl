// Plain copy of "_MainTex" over the whole target.
#ifdef VERTEX
#include "lib/blit_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_uv;
void main() {
    o_color = texture(_MainTex, v_uv);
}
#endif
