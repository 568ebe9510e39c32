// The batcher's 2D types: screen units to the view through "Coords"; texture coordinates, the
// vertex colour (decoded from sRGB) and the font shade pass on.
//@block View
layout(location = 0) in vec2 ko_Position;
layout(location = 4) in vec2 ko_Tex;
layout(location = 7) in float ko_Shade;
layout(location = 11) in vec4 ko_Color1;
out vec2 ko_uv;
out vec4 ko_color;
out float ko_shade;
void main() {
  ko_uv = ko_Tex;
  ko_color = ko_linear(ko_Color1);
  ko_shade = ko_Shade;
  gl_Position = ko_clip(vec4(ko_Position * Coords.xy + Coords.zw, 0.0, 1.0));
}
