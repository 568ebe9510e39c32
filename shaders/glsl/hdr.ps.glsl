// Eye adaptation by KO_STAGE: 0 the luminance of the colour averaged from four taps into the
// first level; 1 four taps of the previous level; 2 the adapted luminance "ImgXF1" moved
// towards the measured one "ImgXF" by "Step"; 3 the colour exposed for the adapted luminance
// "ImgX" (KO_DITHER for 8-bit outputs).
//@block Hdr
//@block View
//@image Img 2D 2
//@image ImgX 2D 1
//@image ImgXF 2D 1
//@image ImgXF1 2D 1
#ifndef KO_STAGE
#define KO_STAGE 0
#endif
#ifndef KO_DITHER
#define KO_DITHER 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_STAGE <= 1
  // Taps a quarter of the pixel's footprint from its centre, so four of them cover it.
  vec2 d = abs(vec2(dFdx(ko_uv).x, dFdy(ko_uv).y)) * 0.25;
  vec4 a = texture(Img, ko_uv + vec2(-d.x, -d.y)), b = texture(Img, ko_uv + vec2(d.x, -d.y)),
       c = texture(Img, ko_uv + vec2(-d.x, d.y)), e = texture(Img, ko_uv + vec2(d.x, d.y));
#if KO_STAGE == 0
  // The weights carry the quarter of the average.
  float lum = dot(a.rgb + b.rgb + c.rgb + e.rgb, HdrWeight.rgb);
#else
  float lum = (a.r + b.r + c.r + e.r) * 0.25;
#endif
  ko_Target0 = vec4(lum);
#elif KO_STAGE == 2
  float measured = texture(ImgXF, vec2(0.5)).r, previous = texture(ImgXF1, vec2(0.5)).r;
  ko_Target0 = vec4(mix(previous, measured, clamp(Step, 0.0, 1.0)));
#else
  float lum = max(texture(ImgX, vec2(0.5)).r, 1.0 / 4096.0);
  // Middle grey is where no exposure applies; "HdrBrightness" shifts it in stops.
  float exposure = clamp(exp2(HdrBrightness) * pow(lum / 0.5, -HdrExp), HdrMaxDark, HdrMaxBright);
  vec4 c = texture(Img, ko_uv);
  c.rgb *= exposure;
#if KO_DITHER
  c.rgb += (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0;
#endif
  ko_Target0 = c;
#endif
}
