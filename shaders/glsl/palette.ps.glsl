// The palette stage's intensity mapped through the palette image: the brightest channel picks
// the palette's texel along its first row and scales its cover.
//@image Img 2D 1
//@image Img1 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 i = texture(Img, ko_uv);
  float t = clamp(max(max(i.r, i.g), i.b), 0.0, 1.0);
  vec4 c = texture(Img1, vec2(t, 0.5));
  ko_Target0 = vec4(c.rgb, c.a * t);
}
