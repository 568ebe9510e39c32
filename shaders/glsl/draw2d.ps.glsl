// The batcher's 2D colours by KO_MODE: 0 "Color[0]"; 1 the vertex colour; 2 the image times
// "Color[0]"; 3 that plus "Color[1]"; 4 the image times the vertex colour. The image is sampled
// with the batcher's sampler (slot 0).
//@block Color
//@image Img 2D 0
in vec2 ko_uv;
in vec4 ko_color;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  ko_Target0 = Color[0];
#elif KO_MODE == 1
  ko_Target0 = ko_color;
#elif KO_MODE == 2
  ko_Target0 = texture(Img, ko_uv) * Color[0];
#elif KO_MODE == 3
  ko_Target0 = texture(Img, ko_uv) * Color[0] + Color[1];
#else
  ko_Target0 = texture(Img, ko_uv) * ko_color;
#endif
}
