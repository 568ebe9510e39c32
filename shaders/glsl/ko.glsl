// What every template sees after its defines, blocks and images. The device has put the
// version line and KO_VS or KO_PS first, and KO_DEPTH01 when clip control maps depth to 0..1.
//
// Conventions: vertex inputs use the locations of their semantics (0 position, 1 second
// position, 2 normal, 3 tangent, 4..6 texture sets, 7 point size, 8 blend indices, 9 blend
// weights, 10 and 11 colours, 12 binormal); pixel outputs are ko_Target0..7; matrices apply as
// vec4(p, 1) * M.
#ifdef KO_VS
// Engine clip space to the device's: rows of memory run from the top, and without clip control
// depth 0..1 becomes -w..w.
vec4 ko_clip(vec4 p) {
  p.y = -p.y;
#ifndef KO_DEPTH01
  p.z = 2.0 * p.z - p.w;
#endif
  return p;
}
#endif
#line 1

// The sRGB curve: 8-bit colours are stored encoded and drawn in linear light.
vec3 ko_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec4 ko_linear(vec4 c) { return vec4(ko_linear(c.rgb), c.a); }
