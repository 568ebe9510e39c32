// Depth of field by KO_STAGE: 0 the colour at half size with its blur amount in alpha, from the
// distance to "DofParams" focus over the range (KO_CLAMP keeps taps inside "ImgClamp", KO_HALF
// reads one bilinear tap, else four); 1 a blur of KO_RANGE texels along KO_AXIS weighted by the
// blur amounts; 2 the sharp colour mixed with the blurred one by its own blur amount times the
// intensity (KO_DITHER for 8-bit outputs).
//@block DepthOfField
//@block Camera
//@block Image
//@image Img 2D 2
//@image Img1 2D 2
//@image Depth 2D 1
#ifndef KO_STAGE
#define KO_STAGE 0
#endif
#ifndef KO_CLAMP
#define KO_CLAMP 0
#endif
#ifndef KO_HALF
#define KO_HALF 0
#endif
#ifndef KO_AXIS
#define KO_AXIS 0
#endif
#ifndef KO_RANGE
#define KO_RANGE 0
#endif
#ifndef KO_DITHER
#define KO_DITHER 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
// View distance from the stored depth (reversed: near 1, far 0).
float ko_distance(vec2 uv) {
  float d = texture(Depth, uv).r;
  float a = ProjMatrix[2][2], b = ProjMatrix[2][3], w = ProjMatrix[3][2];
  if (abs(w) > 1e-6) return b / max(w * d - a, 1e-6);
  return (d - b) / (abs(a) > 1e-6 ? a : 1.0);
}
float ko_blur(vec2 uv) { return clamp(abs(ko_distance(uv) * DofParams.z + DofParams.w), 0.0, 1.0); }
vec2 ko_clamp(vec2 uv) {
#if KO_STAGE == 0 && KO_CLAMP
  return clamp(uv, ImgClamp.xy, ImgClamp.zw);
#else
  return uv;
#endif
}
void main() {
#if KO_STAGE == 0
#if KO_HALF
  vec3 c = texture(Img, ko_clamp(ko_uv)).rgb;
#else
  vec2 o = ImgSize.xy * 0.5;
  vec3 c = texture(Img, ko_clamp(ko_uv + vec2(-o.x, -o.y))).rgb + texture(Img, ko_clamp(ko_uv + vec2(o.x, -o.y))).rgb;
  c += texture(Img, ko_clamp(ko_uv + vec2(-o.x, o.y))).rgb + texture(Img, ko_clamp(ko_uv + vec2(o.x, o.y))).rgb;
  c *= 0.25;
#endif
  ko_Target0 = vec4(c, ko_blur(ko_clamp(ko_uv)));
#elif KO_STAGE == 1
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
  vec2 dir = KO_AXIS == 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
  vec4 centre = texture(Img, ko_uv);
  vec3 sum = centre.rgb;
  float total = 1.0;
  for (int i = 1; i <= KO_RANGE; ++i) {
    vec4 a = texture(Img, ko_uv + dir * float(i)), b = texture(Img, ko_uv - dir * float(i));
    float reach = float(i) / float(KO_RANGE);
    float wa = step(reach, max(a.a, centre.a) + 1e-3), wb = step(reach, max(b.a, centre.a) + 1e-3);
    sum += a.rgb * wa + b.rgb * wb;
    total += wa + wb;
  }
  ko_Target0 = vec4(sum / total, centre.a);
#else
  vec4 sharp = texture(Img, ko_uv);
  vec4 blurred = texture(Img1, ko_uv);
  float amount = clamp(ko_blur(ko_uv) * DofParams.x, 0.0, 1.0);
  vec4 c = vec4(mix(sharp.rgb, blurred.rgb, amount), sharp.a);
#if KO_DITHER
  c.rgb += (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0;
#endif
  ko_Target0 = c;
#endif
}
