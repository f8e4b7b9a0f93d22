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

// Light reaching a surface of normal n at world point p, without the shadow.
vec3 surfaceLight(vec3 n, vec3 p) {
    // The render system hands over the light's direction normalised.
    vec3 light = hemisphereAmbient(n) + _LightColor.rgb * max(dot(n, -_LightDir.xyz), 0.0) * 0.72;
    // Lightning: a flash from its direction, strength in w (skipped while there is none).
    if (_Thunder.w > 0.0) {
        light += vec3(1.5, 1.6, 1.8) * _Thunder.w * (0.45 + 0.55 * max(dot(n, -normalize(_Thunder.xyz + vec3(0.0, -1e-4, 0.0))), 0.0));
    }
    // The ball lights what is near it in its own colour.
    if (_PlayerColor.a > 0.0) {
        vec3 toBall = _PlayerPos.xyz - p;
        float near = 1.0 / (1.0 + dot(toBall, toBall) * 0.6);
        light += _PlayerColor.rgb * _PlayerColor.a * near * max(dot(n, normalize(toBall + vec3(0.0, 1e-4, 0.0))), 0.0) * 0.6;
    }
    return light;
}

// 1 in the ball's shadow, 0 outside: a soft disc under the ball that widens and fades with height.
float ballShadow(vec3 p, float up) {
    float height = _PlayerPos.y - p.y;
    float radius = max(_PlayerRadius, 0.01) * (0.95 + 0.25 * max(height, 0.0));
    vec2 off = p.xz - _PlayerPos.xz;
    // Most of the course is far from the ball: leave at once.
    if (height < -0.05 || dot(off, off) > radius * radius * 4.0) return 0.0;
    float d = sqrt(dot(off, off));
    float softness = radius * mix(0.9, 0.06, clamp(_ShadowHardness, 0.0, 1.0));
    float disc = 1.0 - smoothstep(radius - softness, radius + softness * 0.5, d);
    float fade = exp(-max(height, 0.0) * 0.18 * max(_S_Atten, 0.0));
    return disc * fade * clamp(up * 1.5, 0.0, 1.0);
}

// `up`: the height of the surface normal (1 for a floor facing the sky).
vec3 applyShadow(vec3 colour, vec3 p, float up) {
    return colour * (1.0 - 0.5 * ballShadow(p, up));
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
