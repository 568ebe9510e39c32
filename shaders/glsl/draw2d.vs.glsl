// The batcher's 2D types: screen units to the view through "Coords"; texture coordinates (both
// sets), the vertex colour (decoded from sRGB) and the font shade pass on. With KO_DEPTH the
// position's z is the depth the pixels store.
//@block View
#if defined(KO_DEPTH) && KO_DEPTH
layout(location = 0) in vec3 ko_Position;
#else
layout(location = 0) in vec2 ko_Position;
#endif
layout(location = 4) in vec2 ko_Tex;
layout(location = 5) in vec2 ko_Tex1;
layout(location = 7) in float ko_Shade;
layout(location = 11) in vec4 ko_Color1;
out vec2 ko_uv;
out vec2 ko_uv1;
out vec4 ko_color;
out float ko_shade;
void main() {
  ko_uv = ko_Tex;
  ko_uv1 = ko_Tex1;
  ko_color = ko_linear(ko_Color1);
  ko_shade = ko_Shade;
#if defined(KO_DEPTH) && KO_DEPTH
  gl_Position = ko_clip(vec4(ko_Position.xy * Coords.xy + Coords.zw, ko_Position.z, 1.0));
#else
  gl_Position = ko_clip(vec4(ko_Position * Coords.xy + Coords.zw, 0.0, 1.0));
#endif
}
