// The multisampled frame's colour ("Img") resolved over the output where its samples differ:
// their average, alpha included, for alpha blending.
//@image Img 2DMS 2
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 c = vec4(0.0);
  for (int i = 0; i < KO_MS_SAMPLES; ++i) c += texelFetch(Img, p, i);
  ko_Target0 = c / float(KO_MS_SAMPLES);
}
