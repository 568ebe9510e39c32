// A single-channel image over the view, its value decoded as if sRGB with KO_GAMMA: KO_MODE 0
// the value in every channel of both targets (multiplied in by the blend), 1 the value times
// "Color[0]" plus "Color[1]", dithered with KO_DITHER.
//@block Color
//@image ImgX 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
#if KO_MODE == 0
layout(location = 1) out vec4 ko_Target1;
#endif
void main() {
  float x = texture(ImgX, ko_uv).r;
#if defined(KO_GAMMA) && KO_GAMMA
  x = ko_linear(vec3(x)).r;
#endif
#if KO_MODE == 0
  ko_Target0 = vec4(x, x, x, 1.0) + 0.0 * Color[0];
  ko_Target1 = ko_Target0;
#else
  ko_Target0 = Color[0] * x + Color[1];
#if defined(KO_DITHER) && KO_DITHER
  ko_Target0.rgb = ko_dither(ko_Target0.rgb);
#endif
#endif
}
