// Copies and fills over the view by KO_MODE: 0 the image; 1 the image times "Color[0]" plus
// "Color[1]"; 2 "Color[0]"; 3 the image shrunk, four linear samples spread over the pixel's
// footprint in the image (sixteen texels, all of them at a quarter of the size). The image is
// sampled clamped (slot 2).
//@block Color
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  ko_Target0 = texture(Img, ko_uv);
#elif KO_MODE == 1
  ko_Target0 = texture(Img, ko_uv) * Color[0] + Color[1];
#elif KO_MODE == 3
  vec2 dx = dFdx(ko_uv) * 0.25, dy = dFdy(ko_uv) * 0.25;
  ko_Target0 = (texture(Img, ko_uv - dx - dy) + texture(Img, ko_uv + dx - dy) + texture(Img, ko_uv - dx + dy) +
                texture(Img, ko_uv + dx + dy)) * 0.25;
#else
  ko_Target0 = Color[0];
#endif
}
