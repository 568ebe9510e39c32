// Glyph quads: screen units to the view through "Coords" as the other 2D types, with the
// texture coordinates and the font shade passed on. With KO_DEPTH 1 the glyphs lie at the
// depth "FontDepth" (the stored value: 1 at the near plane, 0 at the far one), so the depth
// test hides them behind whatever is nearer; else at depth 0.
//@block View
//@block Font
layout(location = 0) in vec2 ko_Position;
layout(location = 4) in vec2 ko_Tex;
layout(location = 7) in float ko_Shade;
out vec2 ko_uv;
out float ko_shade;
void main() {
  ko_uv = ko_Tex;
  ko_shade = ko_Shade;
#if KO_DEPTH
  float depth = FontDepth;
#else
  float depth = 0.0;
#endif
  gl_Position = ko_clip(vec4(ko_Position * Coords.xy + Coords.zw, depth, 1.0));
}
