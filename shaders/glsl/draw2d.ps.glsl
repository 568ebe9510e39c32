// The batcher's 2D colours by KO_MODE: 0 "Color[0]"; 1 the vertex colour; 2 the image times
// "Color[0]"; 3 that plus "Color[1]"; 4 the image times the vertex colour; 5 as 3, its alpha
// times the mask's ("Img1" at the second texture coordinates). The image is sampled with the
// batcher's sampler (slot 0). KO_ALPHA_TEST drops what has less than half alpha.
//@block Color
//@image Img 2D 0
//@image Img1 2D 0
in vec2 ko_uv;
in vec2 ko_uv1;
in vec4 ko_color;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  vec4 c = Color[0];
#elif KO_MODE == 1
  vec4 c = ko_color;
#elif KO_MODE == 2
  vec4 c = texture(Img, ko_uv) * Color[0];
#elif KO_MODE == 3
  vec4 c = texture(Img, ko_uv) * Color[0] + Color[1];
#elif KO_MODE == 4
  vec4 c = texture(Img, ko_uv) * ko_color;
#else
  vec4 c = texture(Img, ko_uv) * Color[0] + Color[1];
  c.a *= texture(Img1, ko_uv1).a;
#endif
#if defined(KO_ALPHA_TEST) && KO_ALPHA_TEST
  if (c.a < 0.5) discard;
#endif
  ko_Target0 = c;
}
