// The frame's colour over what the output held, by its alpha: KO_MODE 0 as it is, 1 with the
// alpha of "Img1" (the single-sample alpha), 2 the alpha alone.
//@image Img 2D 2
//@image Img1 2D 2
#ifndef KO_MODE
#define KO_MODE 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Img, ko_uv);
#if KO_MODE == 0
  ko_Target0 = c;
#elif KO_MODE == 1
  ko_Target0 = vec4(c.rgb, texture(Img1, ko_uv).a);
#else
  ko_Target0 = vec4(c.a);
#endif
}
