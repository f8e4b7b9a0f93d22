// The sky behind everything: ground, horizon and sky colours by the height of the view ray.
// Drawn after the opaque pieces at the far plane, so only uncovered pixels are shaded. HIGH_RES
// adds soft clouds from the global noise, drifting one whole texture per turn of the shader
// clock ("_GlobalTime", 0 to 1), so the wrap of the clock does not show. The screen comes as a
// fine grid and the colours change smoothly over it, so everything but the clouds' texture read
// is worked out per vertex.
#pragma keywords HIGH_RES
#include "lib/scene_globals.glsl"

#ifdef VERTEX
out vec3 v_colour;
#ifdef HIGH_RES
out vec3 v_cloud;  // xy: where the clouds are read; z: how much they show
#endif
void main() {
    vec2 ndc = a_position.xy * 2.0;
    vec4 far = u_invViewProj * vec4(ndc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - u_cameraPos.xyz);
    float h = ray.y;
    float rise = clamp(h, 0.0, 1.0);
    vec3 up = mix(_ColHor.rgb, _ColSky.rgb, rise * (2.0 - rise));  // quick to leave the horizon, like a real sky
    vec3 down = mix(_ColHor.rgb, _ColGrn.rgb, clamp(-h * 3.0, 0.0, 1.0));
    v_colour = (h >= 0.0 ? up : down) + vec3(0.85, 0.9, 1.0) * _Thunder.w * 0.6;
#ifdef HIGH_RES
    // Below the horizon the clouds do not show; the divisor is kept positive there so that the
    // look-up stays smooth across the grid's cells.
    vec2 dome = ray.xz / max(ray.y + 0.25, 0.05) * 0.35 + vec2(_GlobalTime, 0.0);
    v_cloud = vec3(dome, 0.55 * smoothstep(0.02, 0.25, h));
#endif
    gl_Position = vec4(ndc, 1.0, 1.0);
}
#endif

#ifdef FRAGMENT
#ifdef HIGH_RES
uniform sampler2D _NoiseBumpDeepTexGlobal;
in vec3 v_cloud;
#endif
in vec3 v_colour;
void main() {
    vec3 colour = v_colour;
#ifdef HIGH_RES
    float cloud = smoothstep(0.55, 0.85, texture(_NoiseBumpDeepTexGlobal, v_cloud.xy).b);
    colour = mix(colour, vec3(1.0), cloud * v_cloud.z);
#endif
    o_color = vec4(colour, 1.0);
}
#endif
