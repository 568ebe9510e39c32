// The batcher's 3D colours by KO_MODE: 0 "Color[0]"; 1 the vertex colour; 2 the image times
// "Color[0]"; 3 the image times the vertex colour.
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
#else
  ko_Target0 = texture(Img, ko_uv) * ko_color;
#endif
}
