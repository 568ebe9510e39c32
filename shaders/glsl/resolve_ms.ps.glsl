// The multisampled frame's single-sample helpers, by KO_MODE: 0 writes the depth of "DepthMS"
// at its nearest sample (reversed depth: the largest), so what later reads one depth per pixel
// sees the edge's nearer surface; 1 keeps only the pixels whose colour samples ("ImgMS")
// differ, for the stencil to mark them as edges.
//@image DepthMS 2DMS 1
//@image ImgMS 2DMS 2
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
#if KO_MODE == 0
  float d = texelFetch(DepthMS, p, 0).r;
  for (int i = 1; i < KO_MS_SAMPLES; ++i) d = max(d, texelFetch(DepthMS, p, i).r);
  gl_FragDepth = d;
  ko_Target0 = vec4(0.0);
#else
  vec4 first = texelFetch(ImgMS, p, 0);
  bool same = true;
  for (int i = 1; i < KO_MS_SAMPLES; ++i) same = same && all(lessThan(abs(texelFetch(ImgMS, p, i) - first), vec4(1.0 / 512.0)));
  if (same) discard;
  ko_Target0 = vec4(0.0);
#endif
}
