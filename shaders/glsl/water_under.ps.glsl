// Under water: the frame tinted by the two under-water colours (top and bottom of the view),
// more the deeper the camera; with KO_REFRACT the scene wavers as it is read.
//@block View
//@block Water
//@image WaterScene 2D 0
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec3 tint = mix(WaterUnderCol0.rgb, WaterUnderCol1.rgb, clamp(ko_uv.y, 0.0, 1.0));
  float a = clamp(WaterDns.y + (1.0 - WaterDns.y) * WaterDns.x, 0.0, 1.0) * clamp(WaterUnder, 0.0, 1.0);
#if KO_REFRACT
  vec2 uv = ko_uv + vec2(sin(ko_uv.y * 40.0 + Step * 2.0), cos(ko_uv.x * 40.0 + Step * 2.0)) * WaterUnderRfr;
  vec3 scene = texture(WaterScene, uv).rgb;
  ko_Target0 = vec4(mix(scene, tint, a), 1.0);
#else
  ko_Target0 = vec4(tint, a);
#endif
}
