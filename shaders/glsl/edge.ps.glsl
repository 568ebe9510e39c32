// Depth edges. The reversed depth of a perspective view runs linearly across any plane, so its
// second difference vanishes there and grows only where surfaces part. KO_MODE 0 gives the
// factor (1 off the edges, darker on them) from "Depth" with texel steps "ImgSize"; 1 passes a
// stored factor ("ImgX") on to be multiplied in.
//@block Image
//@image Depth 2D 1
//@image ImgX 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  vec2 t = ImgSize.xy;
  float c = texture(Depth, ko_uv).r;
  float l = texture(Depth, ko_uv - vec2(t.x, 0.0)).r, r = texture(Depth, ko_uv + vec2(t.x, 0.0)).r;
  float u = texture(Depth, ko_uv - vec2(0.0, t.y)).r, d = texture(Depth, ko_uv + vec2(0.0, t.y)).r;
  float bend = abs(l + r - 2.0 * c) + abs(u + d - 2.0 * c);
  float e = bend / max(max(c, max(max(l, r), max(u, d))), 1e-6);
  float f = 1.0 - 0.5 * smoothstep(0.05, 0.25, e) + 0.0 * texture(ImgX, ko_uv).r;
  ko_Target0 = vec4(f, f, f, 1.0);
#else
  float f = texture(ImgX, ko_uv).r + 0.0 * texture(Depth, ko_uv).r;
  ko_Target0 = vec4(f, f, f, 1.0);
#endif
}
