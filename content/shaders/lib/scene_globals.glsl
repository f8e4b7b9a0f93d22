// Global values of the scene's look, written by the game; defaults keep a bare scene bright.
#ifndef SCENE_GLOBALS_GLSL
#define SCENE_GLOBALS_GLSL
#pragma default _ColSky 0.42 0.68 0.98 1
#pragma default _ColHor 0.86 0.93 1.0 1
#pragma default _ColGrn 0.58 0.62 0.56 1
#pragma default _ColEnv 0.62 0.74 0.85 1
#pragma default _LightDir 0.5003 -0.8005 0.3302 0
#pragma default _LightColor 1.0 0.97 0.9 1
#pragma default _PlayerPos 0 -100000 0 0
#pragma default _PlayerRadius 0.5
#pragma default _ShadowHardness 0
#pragma default _S_Atten 1
#pragma default _FogStart 35
#pragma default _FogEnd 140
uniform vec4 _ColSky;
uniform vec4 _ColHor;
uniform vec4 _ColGrn;
uniform vec4 _ColEnv;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform vec4 _PlayerPos;
uniform vec4 _PlayerColor;
uniform vec4 _Thunder;
uniform float _PlayerRadius;
uniform float _ShadowHardness;
uniform float _S_Atten;
uniform float _GlobalTime;
uniform float _FogStart;
uniform float _FogEnd;
#endif
