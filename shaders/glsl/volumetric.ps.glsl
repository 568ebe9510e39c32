// Light scattered in the air between the camera and the first surface, into the volumetric
// target (added): KO_KIND 0 a directional light ("LightDir") along the whole ray, 1 a point
// light ("LightPoint", falling off as power / d^2 to nothing at its range), 2 a linear light ("LightLinear", reaching
// zero at its range). The ray ends at "Depth" (the single-sample depth). KO_SHADOW marches the
// directional light's ray through its shadow map ("ShdMap", KO_CASCADES cascades), so what an
// occluder shadows scatters nothing.
//@block Camera
//@block View
//@block Light
//@block Shadow
//@image Depth 2D 1
//@image ShdMap 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
float Distance(float d, float range) {
  if (d <= 0.0) return range;
  return ProjMatrix[3][2] > 0.5 ? ProjMatrix[2][3] / (d - ProjMatrix[2][2]) : (d - ProjMatrix[2][3]) / ProjMatrix[2][2];
}
void main() {
  float range = Viewport[0].y;
  float z = min(Distance(texture(Depth, ko_uv).r, range), range);
  vec2 dir = ko_uv * Viewport[3].xy + Viewport[3].zw;
  bool persp = ProjMatrix[3][2] > 0.5;
  vec3 from = persp ? vec3(0.0) : vec3(dir, 0.0);
  vec3 to = persp ? vec3(dir * z, z) : vec3(dir, z);
  float len = length(to - from);
#if KO_KIND == 0
  float lit = 1.0;
#if KO_SHADOW
  const int kShadowSteps = 24;
  lit = 0.0;
  for (int i = 0; i < kShadowSteps; ++i) {
    // Jittered along the ray, so the steps do not band.
    float t = (float(i) + ko_noise(gl_FragCoord.xy + float(i))) / float(kShadowSteps);
    lit += ko_shadowDir(mix(from, to, t), KO_CASCADES);
  }
  lit /= float(kShadowSteps);
#endif
  vec3 light = LightDir[1].rgb * LightDir[1].a * (len / range) * lit;
#else
  const int kSteps = 32;
  float sum = 0.0;
  for (int i = 0; i < kSteps; ++i) {
    vec3 q = mix(from, to, (float(i) + 0.5) / float(kSteps));
#if KO_KIND == 1
    vec3 v = q - LightPoint[0].xyz;
    sum += clamp(LightPoint[0].w / max(dot(v, v), 1e-4) - 1.0 / 512.0, 0.0, 1.0);
#else
    sum += max(1.0 + length(q - LightLinear[0].xyz) * LightLinear[0].w, 0.0);
#endif
  }
  sum *= len / float(kSteps);
#if KO_KIND == 1
  vec3 light = LightPoint[1].rgb * LightPoint[2].y * min(sum, LightPoint[2].z * 8.0);
#else
  vec3 light = LightLinear[1].rgb * LightLinear[2].x * min(sum, LightLinear[2].y * 8.0);
#endif
#endif
  ko_Target0 = vec4(light, 0.0);
}
