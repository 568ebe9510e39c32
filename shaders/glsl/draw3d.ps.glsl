// The batcher's 3D colours by KO_MODE: 0 "Color[0]"; 1 the vertex colour; 2 the image times
// "Color[0]"; 3 the image times the vertex colour. KO_ALPHA_TEST drops what has less than half
// alpha; KO_FOG hides the colour in the global fog by its view depth, as the fog pass does.
//@block Color
//@block Fog
//@image Img 2D 0
in vec2 ko_uv;
in vec4 ko_color;
in float ko_depth;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  vec4 c = Color[0];
#elif KO_MODE == 1
  vec4 c = ko_color;
#elif KO_MODE == 2
  vec4 c = texture(Img, ko_uv) * Color[0];
#else
  vec4 c = texture(Img, ko_uv) * ko_color;
#endif
#if defined(KO_ALPHA_TEST) && KO_ALPHA_TEST
  if (c.a < 0.5) discard;
#endif
#if defined(KO_FOG) && KO_FOG
  c.rgb = mix(FogColor.rgb, c.rgb, pow(1.0 - FogDensity, max(ko_depth, 0.0)));
#endif
  ko_Target0 = c;
}
