// Enlarged images with point sampling (slot 1): KO_MODE 2 times "Color[0]", 3 plus "Color[1]".
//@block Color
//@image Img 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 3
  ko_Target0 = texture(Img, ko_uv) * Color[0] + Color[1];
#else
  ko_Target0 = texture(Img, ko_uv) * Color[0];
#endif
}
