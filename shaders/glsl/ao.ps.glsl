// Screen-space ambient occlusion from the linear depth ("Depth", view-space distance per
// pixel) and, with KO_NORMAL, the view-space normals ("Img"; else normals come from the depth
// itself). Samples lie on a disc of the occlusion range around the pixel, 6, 8, 12 or 16 by
// KO_QUALITY, turned per pixel with KO_JITTER. A sample occludes by how far it rises above the
// pixel's surface, fading out at the range; a flat open surface stays at exactly 1.
//@block Camera
//@block View
//@block Ambient
//@image Depth 2D 1
//@image Img 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
const int kSamples = KO_QUALITY == 0 ? 6 : KO_QUALITY == 1 ? 8 : KO_QUALITY == 2 ? 12 : 16;
bool Perspective() { return ProjMatrix[3][2] > 0.5; }
vec3 ViewPos(vec2 uv, float z) {
  vec2 d = uv * Viewport[3].xy + Viewport[3].zw;
  return Perspective() ? vec3(d * z, z) : vec3(d, z);
}
void main() {
  float range = Viewport[0].y;
  float z = texture(Depth, ko_uv).r;
  if (z >= range * 0.999) {
    ko_Target0 = vec4(1.0);
    return;
  }
  vec3 p = ViewPos(ko_uv, z);
#if KO_NORMAL
  vec3 n = texture(Img, ko_uv).xyz;
  n = dot(n, n) > 1e-6 ? normalize(n) : vec3(0.0, 0.0, -1.0);
#else
  // Across each axis the neighbour nearer in depth: at a silhouette the surface behind it does
  // not bend the normal.
  vec2 texel = 1.0 / vec2(textureSize(Depth, 0));
  vec2 ux = vec2(texel.x, 0.0), uy = vec2(0.0, texel.y);
  vec3 right = ViewPos(ko_uv + ux, texture(Depth, ko_uv + ux).r) - p;
  vec3 left = p - ViewPos(ko_uv - ux, texture(Depth, ko_uv - ux).r);
  vec3 down = ViewPos(ko_uv + uy, texture(Depth, ko_uv + uy).r) - p;
  vec3 up = p - ViewPos(ko_uv - uy, texture(Depth, ko_uv - uy).r);
  vec3 n = normalize(cross(abs(right.z) < abs(left.z) ? right : left, abs(down.z) < abs(up.z) ? down : up));
  if (dot(n, p) > 0.0) n = -n;
#endif
  float radius = AmbientRange_2 * 2.0;
  vec2 uvRadius = (Perspective() ? radius / z : radius) / abs(Viewport[3].xy);
#if KO_JITTER
  float turn = ko_noise(floor(gl_FragCoord.xy)) * 6.2831853;
#else
  float turn = 0.0;
#endif
  vec2 depthSize = vec2(textureSize(Depth, 0));
  float occluded = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    float f = (float(i) + 0.5) / float(kSamples);
    float a = turn + float(i) * 2.3999632;  // the golden angle spreads the disc evenly
    vec2 uv = ko_uv + vec2(cos(a), sin(a)) * sqrt(f) * uvRadius;
    // At the texel's centre, so the position rebuilt is the one its depth belongs to.
    uv = (floor(uv * depthSize) + 0.5) / depthSize;
    float sz = texture(Depth, uv).r;
    if (sz >= range * 0.999) continue;
    vec3 v = ViewPos(uv, sz) - p;
    float d2 = dot(v, v);
    if (d2 < 1e-8) continue;
    float rise = dot(n, v) * inversesqrt(d2);
    occluded += max(rise - 0.1, 0.0) * max(1.0 - d2 * AmbientRangeInvSqr, 0.0);
  }
  float ao = 1.0 - occluded / float(kSamples) * AmbientContrast * 0.5;
  ko_Target0 = vec4(vec3(clamp(ao, AmbientMin, 1.0)), 1.0);
}
