// A chrome ball: a mirror of the scene's sky, horizon and ground colours (the reflected view
// direction picks the colour), tinted by "_Tint", with a hard highlight of the sun.
#pragma default _Tint 0.92 0.95 1.0 1
#include "lib/lighting.glsl"

#ifdef VERTEX
out vec3 v_world;
out vec3 v_normal;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(mat3(model) * a_normal);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 _Tint;
in vec3 v_world;
in vec3 v_normal;
void main() {
    vec3 n = normalize(v_normal);
    vec3 view = normalize(v_world - u_cameraPos.xyz);
    vec3 r = reflect(view, n);
    vec3 sky = mix(_ColHor.rgb, _ColSky.rgb, smoothstep(0.0, 0.7, r.y));
    vec3 ground = mix(_ColHor.rgb * 0.8, _ColGrn.rgb * 0.55, smoothstep(0.0, -0.35, r.y));
    vec3 mirror = r.y >= 0.0 ? sky : ground;
    float sun = pow(max(dot(r, -_LightDir.xyz), 0.0), 180.0) * 2.0;
    vec3 colour = mirror * _Tint.rgb * 0.9 + _LightColor.rgb * sun;
    o_color = vec4(applyFog(colour, fogAmount(v_world)), 1.0);
}
#endif
