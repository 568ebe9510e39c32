// Bloom by KO_STAGE. 0 the downsample of what is bright: "BloomParams" (original weight, scale,
// offset) cut the colour, KO_HALF reads one bilinear tap (a half-size target), else four
// summed; KO_GLOW adds what the alpha marks as glowing (KO_GLOWMODE keeps the brighter of the
// two instead of the sum); KO_CLAMP keeps the taps inside "ImgClamp". 1 the colour times the
// original weight plus the blurred bloom in "Img1" (KO_DITHER for 8-bit outputs, KO_ALPHA keeps
// the colour's alpha). 2 the largest of three texels along KO_AXIS.
//@block Bloom
//@block Image
//@image Img 2D 2
//@image Img1 2D 2
#ifndef KO_STAGE
#define KO_STAGE 0
#endif
#ifndef KO_SWAP
#define KO_SWAP 0
#endif
#ifndef KO_GLOWMODE
#define KO_GLOWMODE 0
#endif
#ifndef KO_CLAMP
#define KO_CLAMP 0
#endif
#ifndef KO_GLOW
#define KO_GLOW 0
#endif
#ifndef KO_HALF
#define KO_HALF 0
#endif
#ifndef KO_DITHER
#define KO_DITHER 0
#endif
#ifndef KO_ALPHA
#define KO_ALPHA 0
#endif
#ifndef KO_AXIS
#define KO_AXIS 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
vec4 ko_tap(vec2 uv) {
#if KO_STAGE == 0 && KO_CLAMP
  uv = clamp(uv, ImgClamp.xy, ImgClamp.zw);
#endif
  return texture(Img, uv);
}
void main() {
#if KO_STAGE == 0
#if KO_HALF
  vec4 c = ko_tap(ko_uv);
#else
  vec2 o = ImgSize.xy;
  vec4 c = ko_tap(ko_uv + vec2(-o.x, -o.y)) + ko_tap(ko_uv + vec2(o.x, -o.y)) + ko_tap(ko_uv + vec2(-o.x, o.y)) +
           ko_tap(ko_uv + vec2(o.x, o.y));
#endif
  vec3 bright = max(c.rgb * BloomParams.y + BloomParams.z, vec3(0.0));
#if KO_GLOW
  vec3 glow = c.rgb * c.a * BloomParams.y;
#if KO_GLOWMODE
  bright = max(bright, glow);
#else
  bright += glow;
#endif
#endif
  ko_Target0 = vec4(bright, 0.0);
#elif KO_STAGE == 1
  vec4 c = texture(Img, ko_uv);
  vec3 sum = c.rgb * BloomParams.x + texture(Img1, ko_uv).rgb;
#if KO_DITHER
  sum += (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0;
#endif
#if KO_ALPHA
  ko_Target0 = vec4(sum, c.a);
#else
  ko_Target0 = vec4(sum, 1.0);
#endif
#else
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
  vec2 dir = KO_AXIS == 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
  ko_Target0 = max(texture(Img, ko_uv), max(texture(Img, ko_uv - dir), texture(Img, ko_uv + dir)));
#endif
}
