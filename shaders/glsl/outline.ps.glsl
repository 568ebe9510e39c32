// The outline buffer around its silhouettes, by KO_MODE: 0 expands it (the most covering
// neighbour within two texels of "ImgSize" wins), 1 the same drawn directly off the silhouettes
// themselves, 2 composes an expanded copy ("Img") where the original ("Img1") has nothing.
//@block Image
//@image Img 2D 2
//@image Img1 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
vec4 Widest(vec2 uv) {
  vec4 best = vec4(0.0);
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) {
      vec4 c = texture(Img, uv + vec2(x, y) * ImgSize.xy);
      if (c.a > best.a) best = c;
    }
  return best;
}
void main() {
#if KO_MODE == 0
  ko_Target0 = Widest(ko_uv) + 0.0 * texture(Img1, ko_uv);
#elif KO_MODE == 1
  if (texture(Img, ko_uv).a > 0.0) discard;
  vec4 c = Widest(ko_uv) + 0.0 * texture(Img1, ko_uv);
  if (c.a <= 0.0) discard;
  ko_Target0 = c;
#else
  vec4 e = texture(Img, ko_uv);
  float inside = texture(Img1, ko_uv).a;
  ko_Target0 = vec4(e.rgb, e.a * (1.0 - inside));
#endif
}
