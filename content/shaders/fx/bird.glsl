// A bird: lit like the course, its wings (the parts away from x = 0) beating with the phase
// "_T" in radians.
#pragma instanced vec4 _Color
#pragma instanced float _T
#pragma default _Color 0.25 0.27 0.32 1
#pragma default _Flap 0.8
#include "lib/lighting.glsl"

#ifdef VERTEX
uniform float _Flap;
out vec3 v_color;
void main() {
    vec3 p = a_position;
    float span = abs(p.x);
    p.y += sin(_T) * span * _Flap;
    mat4 model = modelMatrix();
    vec4 world = model * vec4(p, 1.0);
    // The wing turns with its beat: tilt the normal by the same slope.
    vec3 n = normalize(mat3(model) * normalize(a_normal + vec3(-sign(p.x) * sin(_T) * _Flap * a_normal.y, 0.0, 0.0)));
    vec3 albedo = (_Color * a_color).rgb;
    v_color = applyFog(albedo * surfaceLight(n, world.xyz), fogAmount(world.xyz));
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 v_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
#endif
