// The screen-space shadow factor of the current light from the stored depth ("Depth"):
// KO_CASCADES 1..6 for a directional light's cascades, 0 for a point or linear light's faces.
//@block Camera
//@block View
//@block Shadow
//@image Depth 2D 1
//@image ShdMap 2D 1
layout(location = 0) out vec4 ko_Target0;
void main() {
  ivec2 px = ivec2(gl_FragCoord.xy);
  float depth = texelFetch(Depth, px, 0).r;
  vec3 p = ko_viewPos(gl_FragCoord.xy * RTSize.xy, depth, ProjMatrix[3][3] > 0.5);
#if KO_CASCADES > 0
  float s = ko_shadowDir(p, KO_CASCADES);
#else
  float s = ko_shadowPoint(p);
#endif
  ko_Target0 = vec4(s);
}
