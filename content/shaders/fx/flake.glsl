// A snowflake on the screen: a soft white dot whose opacity is "_A" (0 hidden, 1 shown).
#pragma instanced float _A
#pragma instanced vec4 _Color
#pragma default _Color 1 1 1 1

#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = vec4(_Color.rgb, _Color.a * clamp(_A, 0.0, 1.0));
    gl_Position = u_viewProj * (modelMatrix() * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
void main() {
    float r = length(v_uv - 0.5) * 2.0;
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.4, 1.0, r)));
}
#endif
