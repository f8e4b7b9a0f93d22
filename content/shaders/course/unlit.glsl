// Plain colour (texture times "_Color"), fogged: glowing things, lamps, decoration.
#pragma instanced vec4 _Color
#pragma instanced vec4 _MainTex_ST
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0
#include "lib/lighting.glsl"

#ifdef VERTEX
out float v_fog;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = modelMatrix() * vec4(a_position, 1.0);
    v_fog = fogAmount(world.xyz);
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = _Color * a_color;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in float v_fog;
in vec2 v_uv;
in vec4 v_color;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    o_color = vec4(applyFog(c.rgb, v_fog), c.a);
}
#endif
