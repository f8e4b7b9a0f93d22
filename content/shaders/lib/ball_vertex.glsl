// Vertex stage of a ball skin drawn from the ball's own coordinates: the corner that provokes a
// face stands for the whole face (v_face), so patterns roll with the ball and keep the low-poly look.
flat out vec3 v_face;
out vec3 v_world;
out vec3 v_normal;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    v_face = a_position;
    v_world = world.xyz;
    v_normal = normalize(mat3(model) * a_normal);
    gl_Position = u_viewProj * world;
}
