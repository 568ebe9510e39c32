// A particle's image times its colour; in the palette stages the intensity it adds. Soft ones
// (KO_SOFT) fade out where they come within their size of the surface behind them.
//@block Camera
//@image Img 2D 0
//@image Depth 2D 1
in vec2 ko_uv;
in vec4 ko_color;
in vec4 ko_screen;
in vec3 ko_view;
in float ko_radius;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Img, ko_uv) * ko_color;
#if KO_SOFT
  float d = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
  vec4 v = vec4(ko_screen.xy / ko_screen.w, d, 1.0) * inverse(ProjMatrix);
  float gap = d > 0.0 ? length(v.xyz / v.w) - length(ko_view) : 1e6;
  c *= clamp(gap / max(ko_radius, 1e-3), 0.0, 1.0);
#endif
#if KO_PALETTE
  ko_Target0 = vec4(c.rgb * c.a, c.a);
#else
  ko_Target0 = c;
#endif
}
