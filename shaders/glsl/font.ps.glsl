// Glyphs: the image's red channel is the glyph's coverage, green its shadow's. The glyph takes
// the colour "Color[0]", the shadow is black behind it. "FontContrast" steepens the coverage,
// "FontShadow" scales the shadow, "FontShade" darkens towards the glyph's bottom (the vertex
// shade runs from 3.5 at the top to -1.5 at the bottom) and "FontLum" brightens; zero leaves
// each out. Drawing in linear light (KO_LINEAR 1) thickens the coverage to look as it does when
// blended in sRGB.
//@block Color
//@block Font
//@image Img 2D 0
in vec2 ko_uv;
in float ko_shade;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec2 c = texture(Img, ko_uv).rg;
  float contrast = FontContrast > 0.0 ? FontContrast : 1.0;
  float glyph = clamp((c.r - 0.5) * contrast + 0.5, 0.0, 1.0);
#if KO_LINEAR
  glyph = pow(glyph, 1.0 / 1.45);
#endif
  float alpha = glyph + (1.0 - glyph) * c.g * FontShadow;
  float shade = mix(1.0, clamp(ko_shade, 0.0, 1.0), FontShade);
  float lum = FontLum > 0.0 ? FontLum : 1.0;
  vec3 rgb = Color[0].rgb * shade * lum * (alpha > 0.0 ? glyph / alpha : 0.0);
  ko_Target0 = vec4(rgb, alpha * Color[0].a);
}
