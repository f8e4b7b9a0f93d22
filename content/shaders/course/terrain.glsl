// Ground that jumps along with the ball in whole cells: its colour pattern is looked up at the
// object's own position plus the total jump ("_X", "_Z"), so the pattern stays where it is in the
// course while the mesh moves under it. Its materials draw after the course pieces (queue 2400),
// so that the ground hidden under them is not shaded.
#pragma instanced vec4 _Color
#pragma default _Color 0.56 0.7 0.45 1
#pragma default _PatternScale 0.05
#pragma default _EdgeFade 0 0 0 0
#include "lib/lighting.glsl"

#ifdef VERTEX
uniform float _X;
uniform float _Z;
uniform float _PatternScale;
uniform vec2 _EdgeFade;  // from, to: distance from the terrain's centre over which it melts into the sky
out vec4 v_color;
out vec4 v_world;
out vec2 v_pattern;
void main() {
    mat4 model = modelMatrix();
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    // The shadow's strength changes little across a triangle: worked out here, in w.
    v_world = vec4(world.xyz, ballShadowStrength(_PlayerPos.y - world.y, n.y));
    v_pattern = ((model * vec4(a_position, 0.0)).xz + vec2(_X, _Z)) * _PatternScale;
    vec4 albedo = _Color * a_color;
    vec3 lit = applyFog(albedo.rgb * surfaceLight(n, world.xyz), fogAmount(world.xyz));
    if (_EdgeFade.y > _EdgeFade.x) {
        // Towards its rim the ground takes the colour the sky has below the horizon there.
        vec3 ray = normalize(world.xyz - u_cameraPos.xyz);
        vec3 below = mix(_ColHor.rgb, _ColGrn.rgb, clamp(-ray.y * 3.0, 0.0, 1.0));
        float rim = smoothstep(_EdgeFade.x, _EdgeFade.y, length(world.xz - model[3].xz));
        lit = mix(lit, below, rim);
    }
    v_color = vec4(lit, albedo.a);
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
uniform sampler2D _NoiseBumpDeepTexGlobal;
in vec4 v_color;
in vec4 v_world;
in vec2 v_pattern;
void main() {
    float spot = texture(_NoiseBumpDeepTexGlobal, v_pattern).g;
    vec3 colour = v_color.rgb * (0.86 + 0.28 * spot);
    o_color = vec4(shadowed(colour, v_world.xyz, v_world.w), v_color.a);
}
#endif
