// The sky behind everything: ground, horizon and sky colours by the height of the view ray.
// Drawn after the opaque pieces at the far plane, so only uncovered pixels are shaded.
#include "lib/scene_globals.glsl"

#ifdef VERTEX
out vec3 v_ray;
void main() {
    vec2 ndc = a_position.xy * 2.0;
    vec4 far = inverse(u_viewProj) * vec4(ndc, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_cameraPos.xyz;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec3 v_ray;
void main() {
    float h = normalize(v_ray).y;
    vec3 up = mix(_ColHor.rgb, _ColSky.rgb, pow(clamp(h, 0.0, 1.0), 0.6));
    vec3 down = mix(_ColHor.rgb, _ColGrn.rgb, clamp(-h * 3.0, 0.0, 1.0));
    vec3 colour = h >= 0.0 ? up : down;
    colour += vec3(0.85, 0.9, 1.0) * _Thunder.w * 0.35;
    o_color = vec4(colour, 1.0);
}
#endif
