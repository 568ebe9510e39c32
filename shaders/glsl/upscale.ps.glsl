// A smaller colour stretched over the output with a cubic filter: KO_CUBIC 0 the fast form of
// four bilinear taps, 1 all sixteen texels; KO_ALPHA 0 filters alpha too, 1 writes it opaque,
// 2 takes it from the nearest texel; KO_DITHER moves the stored value by less than one step.
//@block Image
//@image Img 2D 2
#ifndef KO_CUBIC
#define KO_CUBIC 0
#endif
#ifndef KO_ALPHA
#define KO_ALPHA 0
#endif
#ifndef KO_DITHER
#define KO_DITHER 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
// Catmull-Rom weights of the four texels around t in 0..1.
vec4 ko_weights(float t) {
  float t2 = t * t, t3 = t2 * t;
  return vec4(-0.5 * t3 + t2 - 0.5 * t, 1.5 * t3 - 2.5 * t2 + 1.0, -1.5 * t3 + 2.0 * t2 + 0.5 * t, 0.5 * t3 - 0.5 * t2);
}
void main() {
  vec2 size = ImgSize.zw, texel = ImgSize.xy;
  vec2 p = ko_uv * size - 0.5, f = fract(p), base = (floor(p) + 0.5) * texel;
  vec4 wx = ko_weights(f.x), wy = ko_weights(f.y);
  vec4 c = vec4(0.0);
#if KO_CUBIC == 0
  // The middle pairs merged into one bilinear tap each way; the outer taps kept.
  vec2 w12 = vec2(wx.y + wx.z, wy.y + wy.z);
  vec2 o12 = vec2(wx.z / w12.x, wy.z / w12.y);
  vec2 t0 = base - texel, t12 = base + o12 * texel, t3 = base + 2.0 * texel;
  c += texture(Img, vec2(t12.x, t0.y)) * w12.x * wy.x;
  c += texture(Img, vec2(t0.x, t12.y)) * wx.x * w12.y;
  c += texture(Img, t12) * w12.x * w12.y;
  c += texture(Img, vec2(t3.x, t12.y)) * wx.w * w12.y;
  c += texture(Img, vec2(t12.x, t3.y)) * w12.x * wy.w;
  c /= w12.x * wy.x + wx.x * w12.y + w12.x * w12.y + wx.w * w12.y + w12.x * wy.w;
#else
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      c += texture(Img, base + vec2(float(x - 1), float(y - 1)) * texel) * wx[x] * wy[y];
#endif
  c = max(c, vec4(0.0));
#if KO_ALPHA == 1
  c.a = 1.0;
#elif KO_ALPHA == 2
  c.a = texture(Img, ko_uv).a;
#endif
#if KO_DITHER
  c.rgb = ko_dither(c.rgb);
#endif
  ko_Target0 = c;
}
