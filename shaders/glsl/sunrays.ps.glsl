// Sun rays: light gathered along the way from the pixel to the sun's place on the screen
// ("Sun"[0].xy), where the sky shows: far depth, or the mask's white (KO_MASK). KO_JITTER
// offsets each pixel's samples to trade banding for noise; KO_DITHER adds a little noise to the
// result. The colour is "Sun"[1]. KO_MS reads a multisampled depth at its first sample.
//@block Camera
//@block Sun
//@image Depth 2D 1
//@image DepthMS 2DMS 1
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;

float sky(vec2 uv) {
#if KO_MASK
  return texture(Img, uv).r;
#else
#if KO_MS
  ivec2 size = textureSize(DepthMS);
  return texelFetch(DepthMS, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0).r <= 0.0 ? 1.0 : 0.0;
#else
  return texture(Depth, uv).r <= 0.0 ? 1.0 : 0.0;
#endif
#endif
}

void main() {
  const int steps = 24;
  vec2 toSun = Sun[0].xy - ko_uv;
  float start = 0.0;
#if KO_JITTER
  start = ko_noise(gl_FragCoord.xy);
#endif
  float light = 0.0, weight = 1.0, total = 0.0;
  for (int i = 0; i < steps; ++i) {
    vec2 uv = ko_uv + toSun * ((float(i) + start) / float(steps));
    if (uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0) light += sky(uv) * weight;
    total += weight;
    weight *= 0.96;
  }
  float near = clamp(1.0 - length(toSun * vec2(1.0, 0.6)), 0.0, 1.0);
  vec3 c = Sun[1].rgb * (light / total) * near * near;
#if KO_DITHER
  c += (ko_noise(gl_FragCoord.yx) - 0.5) / 255.0;
#endif
  ko_Target0 = vec4(c, 0.0);
}
