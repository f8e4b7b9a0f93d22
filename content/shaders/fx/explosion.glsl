// A blast that swells and fades: "_T" runs from 1 at birth to 0; hot in the middle, soft rim.
#pragma instanced float _T
#pragma instanced vec4 _Color
#pragma default _Color 1.0 0.62 0.22 1
#pragma default _T 1
#include "lib/scene_globals.glsl"

#ifdef VERTEX
out vec4 v_color;
out float v_rim;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    vec3 toEye = normalize(u_cameraPos.xyz - world.xyz);
    v_rim = 1.0 - abs(dot(n, toEye));
    float t = clamp(_T, 0.0, 1.0);
    // From white-hot to the colour as it cools.
    v_color = vec4(mix(_Color.rgb, vec3(1.0, 0.95, 0.8), t * t), _Color.a * t);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec4 v_color;
in float v_rim;
void main() {
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - v_rim * 0.8));
}
#endif
