// The sky behind everything: ground, horizon and sky colours by the height of the view ray.
// Drawn after the opaque pieces at the far plane, so only uncovered pixels are shaded. HIGH_RES
// adds soft clouds from the global noise, drifting one whole texture per turn of the shader
// clock ("_GlobalTime", 0 to 1), so the wrap of the clock does not show.
#pragma keywords HIGH_RES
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
#ifdef HIGH_RES
uniform sampler2D _NoiseBumpDeepTexGlobal;
#endif
in vec3 v_ray;
void main() {
    float h = v_ray.y * inversesqrt(dot(v_ray, v_ray));
    float rise = clamp(h, 0.0, 1.0);
    vec3 up = mix(_ColHor.rgb, _ColSky.rgb, rise * (2.0 - rise));  // quick to leave the horizon, like a real sky
    vec3 down = mix(_ColHor.rgb, _ColGrn.rgb, clamp(-h * 3.0, 0.0, 1.0));
    vec3 colour = h >= 0.0 ? up : down;
#ifdef HIGH_RES
    if (h > 0.02) {
        vec2 dome = v_ray.xz / (v_ray.y + 0.25 * length(v_ray)) * 0.35 + vec2(_GlobalTime, 0.0);
        float cloud = smoothstep(0.55, 0.85, texture(_NoiseBumpDeepTexGlobal, dome).b);
        colour = mix(colour, vec3(1.0), cloud * 0.55 * smoothstep(0.02, 0.25, h));
    }
#endif
    colour += vec3(0.85, 0.9, 1.0) * _Thunder.w * 0.6;
    o_color = vec4(colour, 1.0);
}
#endif
