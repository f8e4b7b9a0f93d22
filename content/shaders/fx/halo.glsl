// A glow around the ball, brightest at its rim, as strong as "_Power". Drawn additively.
#pragma instanced vec4 _Color
#pragma default _Color 1.0 0.6 0.2 1
#pragma default _Power 0

#ifdef VERTEX
out float v_rim;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    v_rim = 1.0 - abs(dot(n, normalize(u_cameraPos.xyz - world.xyz)));
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 _Color;
uniform float _Power;
in float v_rim;
void main() {
    float a = clamp(_Power, 0.0, 1.5) * (1.0 - v_rim) * (1.0 - v_rim);
    o_color = vec4(_Color.rgb * a, a);
}
#endif
