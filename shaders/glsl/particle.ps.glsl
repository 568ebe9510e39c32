// A particle's image times its colour; in the palette stages the intensity it adds.
//@image Img 2D 0
in vec2 ko_uv;
in vec4 ko_color;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Img, ko_uv) * ko_color;
#if KO_PALETTE
  ko_Target0 = vec4(c.rgb * c.a, c.a);
#else
  ko_Target0 = c;
#endif
}
