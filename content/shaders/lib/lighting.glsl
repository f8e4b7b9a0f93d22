// The course look: hemisphere ambient from the sky, horizon and ground colours, one sun,
// lightning flashes, the ball's glow, its soft round shadow, and fog towards the horizon.
#ifndef LIGHTING_GLSL
#define LIGHTING_GLSL
#include "lib/scene_globals.glsl"

// Ambient light from the hemisphere the surface faces: horizon colour on walls, blending to the
// sky colour on floors and to the ground colour on undersides.
vec3 hemisphereAmbient(vec3 n) {
    vec3 hemisphere = _ColHor.rgb + max(n.y, 0.0) * (_ColSky.rgb - _ColHor.rgb) + max(-n.y, 0.0) * (_ColGrn.rgb - _ColHor.rgb);
    return hemisphere * 0.5 + _ColEnv.rgb * 0.12;
}

// The part of the light that turns with the normal: the sun and the lightning's direction.
// The lightning's even share (strength in w, 0 while there is none) is flatLight.
vec3 directLight(vec3 n) {
    // The render system hands over the light's direction normalised.
    vec3 light = _LightColor.rgb * max(dot(n, -_LightDir.xyz), 0.0) * 0.72;
    return light + vec3(0.825, 0.88, 0.99) * _Thunder.w * max(dot(n, -normalize(_Thunder.xyz + vec3(0.0, -1e-4, 0.0))), 0.0);
}

vec3 flatLight() { return vec3(0.675, 0.72, 0.81) * _Thunder.w; }

// The ball lights what is near it in its own colour. `toBall`: from the surface to the ball's
// centre; `facing`: the normal's part along it, dot(n, toBall).
vec3 ballGlow(vec3 toBall, float facing) {
    float d2 = dot(toBall, toBall);
    float near = 1.0 / (1.0 + d2 * 0.6);
    return _PlayerColor.rgb * (max(_PlayerColor.a, 0.0) * 0.6) * near * max(facing, 0.0) * inversesqrt(d2 + 1e-8);
}

// Light reaching a surface of normal n at world point p, without the shadow.
vec3 surfaceLight(vec3 n, vec3 p) {
    vec3 toBall = _PlayerPos.xyz - p;
    return hemisphereAmbient(n) + directLight(n) + flatLight() + ballGlow(toBall, dot(n, toBall));
}

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

// The parts of the light that turn with the normal (the sky's and the sun's) are, in brightness,
// linear in the normal while no side changes: slope . n for unit n. The slope at n, to work out
// per vertex how a bumped normal near n changes the light.
vec3 lightSlope(vec3 n) {
    float sky = 0.5 * (n.y >= 0.0 ? dot(_ColSky.rgb - _ColHor.rgb, kLuma) : dot(_ColHor.rgb - _ColGrn.rgb, kLuma));
    float sun = dot(n, -_LightDir.xyz) > 0.0 ? 0.72 * dot(_LightColor.rgb, kLuma) : 0.0;
    return vec3(0.0, sky, 0.0) - _LightDir.xyz * sun;
}

// How dark the ball's shadow is at most on a surface `height` below the ball's centre whose
// normal has height `up`: it fades as the ball rises and leaves walls and undersides alone.
// Smooth enough to work out per vertex.
float ballShadowStrength(float height, float up) {
    float fade = exp(-max(height, 0.0) * 0.18 * max(_S_Atten, 0.0));
    return height < -0.05 ? 0.0 : fade * clamp(up * 1.5, 0.0, 1.0);
}

// The ball's shadow `toBall` away from the ball's centre, at that strength: a soft disc under
// the ball that widens with height.
float ballShadowAt(vec3 toBall, float strength) {
    float radius = max(_PlayerRadius, 0.01) * (0.95 + 0.25 * max(toBall.y, 0.0));
    float softness = radius * mix(0.9, 0.06, clamp(_ShadowHardness, 0.0, 1.0));
    return strength * (1.0 - smoothstep(radius - softness, radius + softness * 0.5, length(toBall.xz)));
}

// The ball's shadow on `colour` at world point p, at a strength from ballShadowStrength (the
// part worked out per vertex).
vec3 shadowed(vec3 colour, vec3 p, float strength) {
    return colour * (1.0 - 0.5 * ballShadowAt(_PlayerPos.xyz - p, strength));
}

// How far a point has melted into the horizon colour (0 near, up to 0.92 far); smooth enough
// to work out per vertex.
float fogAmount(vec3 p) {
    float f = smoothstep(_FogStart, _FogEnd, length(p - u_cameraPos.xyz));
    return f * f * 0.92;
}

vec3 applyFog(vec3 colour, float amount) {
    return mix(colour, _ColHor.rgb, amount);
}
#endif
