// What every template sees after its defines, blocks and images. The device has put the
// version line and KO_VS or KO_PS first, and KO_DEPTH01 when clip control maps depth to 0..1.
// Each block a template declares defines KO_BLOCK_<name>; each image is a macro of its name.
//
// Conventions: vertex inputs use the locations of their semantics (0 position, 1 second
// position, 2 normal, 3 tangent, 4..6 texture sets, 7 point size, 8 blend indices, 9 blend
// weights, 10 and 11 colours, 12 binormal); pixel outputs are ko_Target0..7; matrices apply as
// vec4(p, 1) * M.
#ifdef KO_VS
// Engine clip space to the device's: rows of memory run from the top, and without clip control
// depth 0..1 becomes -w..w.
vec4 ko_clip(vec4 p) {
  p.y = -p.y;
#ifndef KO_DEPTH01
  p.z = 2.0 * p.z - p.w;
#endif
  return p;
}
#if defined(KO_CLIP_PLANE) && defined(KO_BLOCK_Camera)
// The distance of a view-space point above "ClipPlane", for templates marked "clip": what lies
// below is cut away while the device has the clip plane on (a mirrored view); (0, 0, 0, 1)
// keeps everything.
void ko_clipPlane(vec3 view) { gl_ClipDistance[0] = dot(vec4(view, 1.0), ClipPlane); }
#endif
#endif

// The sRGB curve: 8-bit colours are stored encoded and drawn in linear light.
vec3 ko_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec4 ko_linear(vec4 c) { return vec4(ko_linear(c.rgb), c.a); }
vec3 ko_srgb(vec3 c) {
  c = max(c, vec3(0.0));
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

#ifdef KO_PS
// The sample a per-sample program shades (reading it shades every sample); without sample
// shading, the first.
#define KO_MS_SAMPLES 4  // the display multisamples at 4 or not at all
#ifdef KO_SAMPLE_SHADING
#define KO_SAMPLE gl_SampleID
#else
#define KO_SAMPLE 0
#endif
#endif

// A value in 0..1 that changes from pixel to pixel, for dithering.
float ko_noise(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
#ifdef KO_PS
// A linear colour moved by less than one step of its 8-bit sRGB storage, so gradients do not band.
vec3 ko_dither(vec3 c) {
  return ko_linear(clamp(ko_srgb(c) + (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0, 0.0, 1.0));
}
#endif

#if defined(KO_BLOCK_Camera)
// The screen motion of a view-space point moving at v (both in the velocity scale's units): the
// change of its place on the view plane, plus the camera's turn, as the background moves.
vec2 ko_screenVelocity(vec3 p, vec3 v) {
  float z = max(p.z, 1e-4);
  return (v.xy * z - p.xy * v.z) / (z * z) + vec2(CamAngVel.y, -CamAngVel.x);
}
#endif

#if defined(KO_BLOCK_View)
// The view-space position of a pixel from its place in the target (0..1 from the top left) and
// its stored depth (reversed: 1 at the near plane, 0 at the far one). "Viewport[0]" holds the
// near and far distances, "Viewport[3]" the target place to view ray mapping.
vec3 ko_viewPos(vec2 uv, float depth, bool ortho) {
  vec2 ray = uv * Viewport[3].xy + Viewport[3].zw;
  float from = Viewport[0].x, range = Viewport[0].y;
  if (ortho) return vec3(ray, (1.0 - depth) * range);
  float k = range / (range - from);
  float z = k * from / max(depth - 1.0 + k, 1e-7);
  return vec3(ray * z, z);
}
#endif

#if defined(KO_BLOCK_Light)
// The one light model, shared by the forward passes, "Blend Light" and the deferred light
// passes so both paths light alike: Lambert diffuse of one light at a view-space position p with
// the unit normal n, without its shadow. Directional: "LightDir[0]" the direction the light
// travels, "LightDir[1]" its colour. Point: "LightPoint[0]" position and power, the light
// falling off with the squared distance to nothing at its range (power / d^2 = 1/512).
// Linear: "LightLinear[0]" position and -1 / range, falling off linearly.
vec3 ko_lightDir(vec3 n) { return LightDir[1].rgb * max(0.0, dot(n, -LightDir[0].xyz)); }
vec3 ko_lightPoint(vec3 p, vec3 n) {
  vec3 d = LightPoint[0].xyz - p;
  float d2 = max(dot(d, d), 1e-8);
  float a = clamp(LightPoint[0].w / d2 - 1.0 / 512.0, 0.0, 1.0 + LightPoint[2].x);
  return LightPoint[1].rgb * (a * max(0.0, dot(n, d * inversesqrt(d2))));
}
vec3 ko_lightLinear(vec3 p, vec3 n) {
  vec3 d = LightLinear[0].xyz - p;
  float l = length(d);
  float a = clamp(1.0 + l * LightLinear[0].w, 0.0, 1.0);
  return LightLinear[1].rgb * (a * max(0.0, dot(n, d / max(l, 1e-6))));
}
// By kind: 1 directional, 2 point, 3 linear.
vec3 ko_light(int kind, vec3 p, vec3 n) {
  if (kind == 1) return ko_lightDir(n);
  if (kind == 2) return ko_lightPoint(p, n);
  if (kind == 3) return ko_lightLinear(p, n);
  return vec3(0.0);
}
#endif

#if defined(KO_BLOCK_Shadow) && defined(ShdMap)
// The shadow atlas holds reversed depth, the nearest caster the largest value: a point is lit
// where its own depth is at least the stored one. Four texels filtered bilinearly.
float ko_shadowTap(vec3 p) {
  ivec2 size = textureSize(ShdMap, 0);
  vec2 t = p.xy * vec2(size) - 0.5;
  vec2 f = t - floor(t);
  ivec2 i = ivec2(floor(t));
  ivec2 hi = size - 1;
  float s00 = step(texelFetch(ShdMap, clamp(i, ivec2(0), hi), 0).r, p.z);
  float s10 = step(texelFetch(ShdMap, clamp(i + ivec2(1, 0), ivec2(0), hi), 0).r, p.z);
  float s01 = step(texelFetch(ShdMap, clamp(i + ivec2(0, 1), ivec2(0), hi), 0).r, p.z);
  float s11 = step(texelFetch(ShdMap, clamp(i + ivec2(1, 1), ivec2(0), hi), 0).r, p.z);
  return mix(mix(s00, s10, f.x), mix(s01, s11, f.x), f.y);
}
// How much of the light reaches a view-space point, faded out towards the shadow range and
// scaled by the opacity. "ShdMatrix" takes view space to the light's space, "ShdMatrix4[i]"
// that to the atlas (place, depth) of cascade or face i.
float ko_shadowFinish(float lit, vec3 view) {
  float fade = clamp(dot(view, view) * ShdRangeMulAdd.x + ShdRangeMulAdd.y, 0.0, 1.0);
  lit = mix(lit, 1.0, fade);
  return 1.0 - ShdOpacity * (1.0 - lit);
}
float ko_shadowDir(vec3 view, int cascades) {
  int i = 0;
  for (; i < cascades - 1; ++i)
    if (view.z <= ShdStep[i]) break;
  vec3 w = vec4(view, 1.0) * ShdMatrix;
  vec4 p = vec4(w, 1.0) * ShdMatrix4[i];
  return ko_shadowFinish(ko_shadowTap(p.xyz / p.w), view);
}
// Cube faces in the order the maps are drawn: +z, -z, -x, +x, -y, +y.
float ko_shadowPoint(vec3 view) {
  vec3 w = vec4(view, 1.0) * ShdMatrix;
  vec3 a = abs(w);
  int i = a.z >= a.x && a.z >= a.y ? (w.z > 0.0 ? 0 : 1) : a.x >= a.y ? (w.x < 0.0 ? 2 : 3) : (w.y < 0.0 ? 4 : 5);
  // A little towards the light, so surfaces do not shadow themselves.
  float l = length(w);
  w -= w / max(l, 1e-6) * max(0.02, l * 0.01);
  vec4 p = vec4(w, 1.0) * ShdMatrix4[i];
  return ko_shadowFinish(ko_shadowTap(p.xyz / p.w), view);
}
#endif
#line 1
