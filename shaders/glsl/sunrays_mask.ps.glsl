// The sun rays' occlusion mask reduced to the rays' size: the average of what it covers; KO_MS
// averages the samples of a multisampled mask ("ImgMS") under the pixel.
//@image Img 2D 2
//@image ImgMS 2DMS 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MS
  ivec2 size = textureSize(ImgMS);
  ivec2 p = clamp(ivec2(ko_uv * vec2(size)), ivec2(0), size - 1);
  float m = 0.0;
  for (int i = 0; i < KO_MS_SAMPLES; ++i) m += texelFetch(ImgMS, p, i).r;
  ko_Target0 = vec4(m / float(KO_MS_SAMPLES), 0.0, 0.0, 1.0);
#else
  ko_Target0 = vec4(texture(Img, ko_uv).r, 0.0, 0.0, 1.0);
#endif
}
