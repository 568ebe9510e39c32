// Sub-pixel glyphs: the image holds red, green and blue coverage. The output is the coverage of
// each channel, which the blend takes as the weight of the text colour (the blend factor) over
// what lies below. "FontContrast" steepens the coverage and "FontLum" brightens it; zero leaves
// each out. Drawing in linear light (KO_LINEAR 1) thickens it as for whole-pixel glyphs.
//@block Color
//@block Font
//@image Img 2D 0
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec3 c = texture(Img, ko_uv).rgb;
  float contrast = FontContrast > 0.0 ? FontContrast : 1.0;
  c = clamp((c - 0.5) * contrast + 0.5, 0.0, 1.0);
#if KO_LINEAR
  c = pow(c, vec3(1.0 / 1.45));
#endif
  float lum = FontLum > 0.0 ? FontLum : 1.0;
  c = clamp(c * lum, 0.0, 1.0) * Color[0].a;
  ko_Target0 = vec4(c, max(c.r, max(c.g, c.b)));
}
