// Vertex stage of a world-space quad tinted by its vertex colour: UV and colour pass through.
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * (modelMatrix() * vec4(a_position, 1.0));
}
