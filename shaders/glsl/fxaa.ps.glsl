// Fast approximate anti-aliasing of "Img" into a target of its size: where the local luma
// contrast stays below the threshold the pixel is copied exactly; across an edge it blends
// samples taken along the edge.
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(Img, 0) - 1;
  vec4 m = texelFetch(Img, p, 0);
  float lm = Luma(m.rgb);
  float ln = Luma(texelFetch(Img, clamp(p + ivec2(0, -1), ivec2(0), last), 0).rgb);
  float ls = Luma(texelFetch(Img, clamp(p + ivec2(0, 1), ivec2(0), last), 0).rgb);
  float le = Luma(texelFetch(Img, clamp(p + ivec2(1, 0), ivec2(0), last), 0).rgb);
  float lw = Luma(texelFetch(Img, clamp(p + ivec2(-1, 0), ivec2(0), last), 0).rgb);
  float lo = min(lm, min(min(ln, ls), min(le, lw)));
  float hi = max(lm, max(max(ln, ls), max(le, lw)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    ko_Target0 = m;
    return;
  }
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
  float lnw = Luma(texture(Img, ko_uv + vec2(-1.0, -1.0) * texel).rgb);
  float lne = Luma(texture(Img, ko_uv + vec2(1.0, -1.0) * texel).rgb);
  float lsw = Luma(texture(Img, ko_uv + vec2(-1.0, 1.0) * texel).rgb);
  float lse = Luma(texture(Img, ko_uv + vec2(1.0, 1.0) * texel).rgb);
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * texel;
  vec4 a = 0.5 * (texture(Img, ko_uv + dir * (1.0 / 3.0 - 0.5)) + texture(Img, ko_uv + dir * (2.0 / 3.0 - 0.5)));
  vec4 b = a * 0.5 + 0.25 * (texture(Img, ko_uv - dir * 0.5) + texture(Img, ko_uv + dir * 0.5));
  float lb = Luma(b.rgb);
  ko_Target0 = lb < min(lo, min(min(lnw, lne), min(lsw, lse))) || lb > max(hi, max(max(lnw, lne), max(lsw, lse))) ? a : b;
}
