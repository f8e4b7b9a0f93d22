// Vertex stage of a full-target blit: the unit quad (-0.5..0.5) covers the whole target.
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy * 2.0, 0.0, 1.0);
}
