// The volumetric light ("Img", gathered at a reduced size) onto the colour, no more than "VolMax"
// per channel: KO_ADD 1 added, else blended over the colour by its brightest channel.
//@block VolLight
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec3 c = min(texture(Img, ko_uv).rgb, VolMax.rgb);
#if KO_ADD
  ko_Target0 = vec4(c, 0.0);
#else
  float a = clamp(max(c.r, max(c.g, c.b)), 0.0, 1.0);
  ko_Target0 = vec4(a > 0.0 ? c / a : vec3(0.0), a);
#endif
}
