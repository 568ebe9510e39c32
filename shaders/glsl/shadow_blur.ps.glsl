// Softens the shadow factor ("ImgX"): KO_AXIS 0 along x, 1 along y, 2 over a square, KO_RANGE
// texels each side with Gaussian weights. Taps much farther from the camera than the centre
// ("Depth") count less, so shadows do not bleed over silhouettes.
//@block Camera
//@block View
//@image ImgX 2D 1
//@image Depth 2D 1
layout(location = 0) out vec4 ko_Target0;
float Z(ivec2 p) {
  p = clamp(p, ivec2(0), textureSize(Depth, 0) - 1);
  return ko_viewPos((vec2(p) + 0.5) * RTSize.xy, texelFetch(Depth, p, 0).r, ProjMatrix[3][3] > 0.5).z;
}
float Tap(ivec2 p, float z, float w, inout float total) {
  p = clamp(p, ivec2(0), textureSize(ImgX, 0) - 1);
  w *= clamp(1.0 - abs(Z(p) - z) / max(z * 0.05, 1e-4), 0.0, 1.0);
  total += w;
  return texelFetch(ImgX, p, 0).r * w;
}
void main() {
  ivec2 px = ivec2(gl_FragCoord.xy);
  float z = Z(px);
  float sigma = float(KO_RANGE) * 0.5 + 0.5;
  float total = 1.0, sum = texelFetch(ImgX, px, 0).r;
#if KO_AXIS == 2
  for (int y = -KO_RANGE; y <= KO_RANGE; ++y)
    for (int x = -KO_RANGE; x <= KO_RANGE; ++x) {
      if (x == 0 && y == 0) continue;
      sum += Tap(px + ivec2(x, y), z, exp(-float(x * x + y * y) / (2.0 * sigma * sigma)), total);
    }
#else
  ivec2 step = KO_AXIS == 0 ? ivec2(1, 0) : ivec2(0, 1);
  for (int i = 1; i <= KO_RANGE; ++i) {
    float w = exp(-float(i * i) / (2.0 * sigma * sigma));
    sum += Tap(px + step * i, z, w, total) + Tap(px - step * i, z, w, total);
  }
#endif
  ko_Target0 = vec4(sum / total);
}
