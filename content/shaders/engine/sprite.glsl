// 2D quads in pixels of the target, (0, 0) at the top left: texture times vertex colour.
#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec2 ndc = vec2(a_position.x * u_screenSize.z * 2.0 - 1.0, 1.0 - a_position.y * u_screenSize.w * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
void main() {
    o_color = texture(_MainTex, v_uv) * v_color;
}
#endif
