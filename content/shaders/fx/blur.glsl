// One pass of a separable blur over a small picture: "_Width" and "_Height" are its size in
// pixels; "_Direction" (1, 0) blurs across, (0, 1) down. Two passes make a soft full blur.
#pragma default _Direction 1 0 0 0
#pragma default _Spread 1.0

#ifdef VERTEX
#include "lib/blit_vertex.glsl"
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Width;
uniform float _Height;
uniform vec4 _Direction;
uniform float _Spread;
in vec2 v_uv;
void main() {
    vec2 texel = vec2(1.0 / max(_Width, 1.0), 1.0 / max(_Height, 1.0));
    vec2 stepUv = _Direction.xy * texel * _Spread;
    // Nine taps with Gaussian weights (sigma of about two pixels).
    vec4 sum = texture(_MainTex, v_uv) * 0.2270;
    sum += (texture(_MainTex, v_uv + stepUv * 1.3846) + texture(_MainTex, v_uv - stepUv * 1.3846)) * 0.3162;
    sum += (texture(_MainTex, v_uv + stepUv * 3.2308) + texture(_MainTex, v_uv - stepUv * 3.2308)) * 0.0703;
    o_color = vec4(sum.rgb, 1.0);
}
#endif
