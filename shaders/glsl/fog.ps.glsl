// The global fog over the view: what lies at view depth z keeps (1 - "FogDensity")^z of itself,
// the rest is the fog's colour, given as alpha for alpha blending. KO_MS shades each sample of a
// multisampled depth.
//@block Camera
//@block Fog
//@image Depth 2D 1
//@image DepthMS 2DMS 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;

float viewDepth(float d) {
  return (ProjMatrix[2][3] - d * ProjMatrix[3][3]) / (d * ProjMatrix[3][2] - ProjMatrix[2][2]);
}

void main() {
#if KO_MS
  float d = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), KO_SAMPLE).r;
#else
  float d = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
#endif
  float z = max(viewDepth(d), 0.0);
  float kept = pow(1.0 - FogDensity, z);
  ko_Target0 = vec4(FogColor.rgb, 1.0 - kept);
}
