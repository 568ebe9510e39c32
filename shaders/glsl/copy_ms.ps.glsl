// Copies of a multisampled image ("ImgMS") pixel for pixel, by KO_MODE: 0 its first sample, 1
// the average of its samples (a resolve into a single-sample target), 2 each sample into the
// same sample of a multisampled target.
//@image ImgMS 2DMS 2
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
#if KO_MODE == 0
  ko_Target0 = texelFetch(ImgMS, p, 0);
#elif KO_MODE == 1
  vec4 c = vec4(0.0);
  for (int i = 0; i < KO_MS_SAMPLES; ++i) c += texelFetch(ImgMS, p, i);
  ko_Target0 = c / float(KO_MS_SAMPLES);
#else
  ko_Target0 = texelFetch(ImgMS, p, KO_SAMPLE);
#endif
}
