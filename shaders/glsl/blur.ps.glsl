// A separable blur of the image along x (KO_AXIS 0) or y (1): KO_TAPS texels each side with
// Gaussian weights, sampled clamped (slot 2). Texel steps come from the image's own size.
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
#if KO_AXIS == 0
  vec2 step = vec2(texel.x, 0.0);
#else
  vec2 step = vec2(0.0, texel.y);
#endif
  float sigma = float(KO_TAPS) * 0.5;
  vec4 sum = texture(Img, ko_uv);
  float total = 1.0;
  for (int i = 1; i <= KO_TAPS; ++i) {
    float w = exp(-float(i * i) / (2.0 * sigma * sigma));
    sum += (texture(Img, ko_uv + step * float(i)) + texture(Img, ko_uv - step * float(i))) * w;
    total += 2.0 * w;
  }
  ko_Target0 = sum / total;
}
