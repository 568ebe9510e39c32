// Motion blur by KO_STAGE: 0 converts the velocities ("ImgXY", or with KO_CAMERA the camera's
// turn alone) into screen steps of the small target, limited in length; 1 keeps the longest
// step within KO_RANGE texels along KO_AXIS; 2 the longest of the 3 x 3 neighbours; 3 the
// directions: the dilated step where the pixel's own is shorter; 4 the colour averaged along
// the direction in "Img1" (KO_DITHER for 8-bit outputs).
//@block MotionBlur
//@block Camera
//@block Image
//@image Img 2D 2
//@image Img1 2D 2
//@image ImgXY 2D 2
#ifndef KO_STAGE
#define KO_STAGE 0
#endif
#ifndef KO_CAMERA
#define KO_CAMERA 0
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
vec2 ko_longer(vec2 a, vec2 b) { return dot(a, a) >= dot(b, b) ? a : b; }
void main() {
#if KO_STAGE == 0
#if KO_CAMERA
  vec2 v = vec2(CamAngVel.y, -CamAngVel.x) * MotionVelScaleLimit.xy;
#else
  vec2 v = texture(ImgXY, ko_uv).xy * MotionVelScaleLimit.xy;
#endif
  float len = length(v), limit = MotionVelScaleLimit.z;
  if (len > limit) v *= limit / len;
  ko_Target0 = vec4(v, 0.0, 0.0);
#elif KO_STAGE == 1
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
  vec2 step = KO_AXIS == 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
  vec2 best = texture(Img, ko_uv).xy;
  for (int i = 1; i <= KO_RANGE; ++i) {
    best = ko_longer(best, texture(Img, ko_uv + step * float(i)).xy);
    best = ko_longer(best, texture(Img, ko_uv - step * float(i)).xy);
  }
  ko_Target0 = vec4(best, 0.0, 0.0);
#elif KO_STAGE == 2
  vec2 texel = 1.0 / vec2(textureSize(Img, 0));
  vec2 best = vec2(0.0);
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) best = ko_longer(best, texture(Img, ko_uv + vec2(x, y) * texel).xy);
  ko_Target0 = vec4(best, 0.0, 0.0);
#elif KO_STAGE == 3
  vec2 own = texture(ImgXY, ko_uv).xy, wide = texture(Img, ko_uv).xy;
  ko_Target0 = vec4(ko_longer(own, wide), 0.0, 0.0);
#else
  vec2 dir = texture(Img1, ko_uv).xy;
  vec4 sum = vec4(0.0);
  const int n = 8;
  for (int i = 0; i < n; ++i) sum += texture(Img, ko_uv + dir * (float(i) / float(n - 1) - 0.5));
  vec4 c = sum / float(n);
#if KO_DITHER
  c.rgb += (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0;
#endif
  ko_Target0 = c;
#endif
}
