// Water over what was drawn before it: the scene copy seen through the water's colour, thicker
// water (KO_DEPTH reads the depth beneath) tinted more, and the reflection mixed in by the
// fresnel term. With KO_DEFERRED the colour and amount and the normal go to the water buffers.
//@block Camera
//@block ObjMatrix
//@block Water
//@block View
//@image WaterScene 2D 0
//@image WaterSceneDepth 2D 1
//@image WaterReflection 2D 2
in vec3 ko_view;
layout(location = 0) out vec4 ko_Target0;
#if KO_DEFERRED
layout(location = 1) out vec4 ko_Target1;
#endif
void main() {
  vec2 uv = gl_FragCoord.xy * RTSize.xy;
  float thick = 1.0;
#if KO_DEPTH
  float d = texelFetch(WaterSceneDepth, ivec2(gl_FragCoord.xy), 0).r;
  vec4 clip = vec4(ko_view, 1.0) * ProjMatrix;
  vec4 v = vec4(clip.xy / clip.w, d, 1.0) * inverse(ProjMatrix);
  thick = d > 0.0 ? max(length(v.xyz / v.w) - length(ko_view), 0.0) : 1e3;
#endif
  float dns = clamp(WaterDns.x, 0.0, 0.9999999);
  float a = clamp(WaterDns.y + (1.0 - WaterDns.y) * (1.0 - pow(1.0 - dns, thick)), 0.0, 1.0);
  vec3 n = vec3(0.0, 1.0, 0.0);
  vec3 e = normalize(-ko_view);
  float f = pow(1.0 - clamp(abs(dot(e, normalize(WaterPlnNrm.xyz + vec3(0.0, 1e-6, 0.0)))), 0.0, 1.0), WaterFresnelPow);
#if KO_DEFERRED
  ko_Target0 = vec4(WaterCol.rgb, a);
  ko_Target1 = vec4(n, 0.0);
#else
  vec3 scene = texture(WaterScene, uv).rgb;
  vec3 c = mix(scene, WaterCol.rgb, a);
  if (WaterRfl > 0.0) {
    vec2 r = clamp(uv * WaterRflMulAdd.xy + WaterRflMulAdd.zw, WaterClamp.xy, WaterClamp.zw);
    vec3 rfl = texture(WaterReflection, r).rgb;
    c = mix(c, rfl, clamp(WaterRfl + WaterFresnelColor.r + f, 0.0, 1.0));
  }
  c += WaterCol.rgb * WaterRflFake * f;
  ko_Target0 = vec4(c, 1.0);
#endif
}
