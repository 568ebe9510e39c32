// Colour from three planes: Y in ImgX, U (Cb) in ImgX1, V (Cr) in ImgX2, BT.601 in limited range
// (luma 16..235, chroma 16..240 about 128). With LINEAR the colour is written linear, for a
// target that encodes to sRGB on write; without, as it is, for one that stores what it is given.
// Both store the same bytes.
//@image ImgX 2D 2
//@image ImgX1 2D 2
//@image ImgX2 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  float y = (texture(ImgX, ko_uv).r * 255.0 - 16.0) * (1.0 / 219.0);
  float cb = (texture(ImgX1, ko_uv).r * 255.0 - 128.0) * (1.0 / 224.0);
  float cr = (texture(ImgX2, ko_uv).r * 255.0 - 128.0) * (1.0 / 224.0);
  vec3 rgb = clamp(vec3(y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb), 0.0, 1.0);
#if LINEAR
  rgb = mix(rgb / 12.92, pow((rgb + 0.055) / 1.055, vec3(2.4)), step(0.04045, rgb));
#endif
  ko_Target0 = vec4(rgb, 1.0);
}
