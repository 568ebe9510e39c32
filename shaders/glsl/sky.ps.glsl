// The sky along a direction: the horizon colour rising into the sky colour (KO_DENSITY lifts the
// horizon colour higher), brightened towards the sun and a little away from it, with stars where
// the colours are not opaque (KO_STARS); or one or two skybox images (KO_BOXES). KO_CLOUDS lays
// the cloud layers over it in the same pass. Alpha fades the sky in over geometry by its depth
// ("SkyFracMulAdd"), for the fractional sky's alpha blending; KO_MS reads a multisampled depth
// at its first sample (1) or at the sample shaded (2).
//@block Camera
//@block Sky
//@block LayeredClouds
//@image Depth 2D 1
//@image DepthMS 2DMS 1
//@image Img 2D 3
//@image Cub Cube 2
//@image Cub1 Cube 2
//@image Col 2D 3
//@image Col1 2D 3
//@image Col2 2D 3
//@image Col3 2D 3
in vec3 ko_dir;
layout(location = 0) out vec4 ko_Target0;

float viewDepth(float d) {
  return (ProjMatrix[2][3] - d * ProjMatrix[3][3]) / (d * ProjMatrix[3][2] - ProjMatrix[2][2]);
}

vec4 cloudLayer(sampler2D image, int i, vec2 uv) {
  vec4 c = texture(image, uv * CL[i].scalePos.xy + CL[i].scalePos.zw) * CL[i].color;
  return c;
}

void main() {
  vec3 dir = normalize(ko_dir);
#if KO_BOXES
  vec4 c = texture(Cub, dir);
#if KO_BOXES == 2
  c = mix(c, texture(Cub1, dir), SkyBoxBlend);
#endif
#else
  float up = max(dir.y, 0.0);
  float h = pow(1.0 - up, SkyHorExp);
#if KO_DENSITY
  h = 1.0 - pow(1.0 - h, max(SkyDnsMulAdd.y, 1.0));
#endif
  vec4 c = mix(SkySkyCol, SkyHorCol, h);
  float s = dot(dir, SkySunPos.xyz);
#if KO_VARIANT
  float glow = s > 0.0 ? SkySunHighlight.x * pow(s, 12.0) : SkySunHighlight.y * pow(-s, 3.0);
#else
  float glow = s > 0.0 ? SkySunHighlight.x * s * s : SkySunHighlight.y * s * s;
#endif
  c.rgb *= 1.0 + glow;
#if KO_STARS
  vec3 sd = SkyStarOrn * dir;
  vec2 suv = vec2(atan(sd.z, sd.x) * 0.15915494 + 0.5, acos(clamp(sd.y, -1.0, 1.0)) * 0.31830989);
  c.rgb += texture(Img, suv).rgb * (1.0 - c.a);
#endif
#endif
#if KO_CLOUDS
  vec2 uv = dir.xz / (abs(dir.y) * LCScaleY + 0.2);
  float above = smoothstep(0.0, 0.1, dir.y);
  vec4 l = cloudLayer(Col3, 3, uv);
  c.rgb = mix(c.rgb, l.rgb, l.a * above);
  l = cloudLayer(Col2, 2, uv);
  c.rgb = mix(c.rgb, l.rgb, l.a * above);
  l = cloudLayer(Col1, 1, uv);
  c.rgb = mix(c.rgb, l.rgb, l.a * above);
  l = cloudLayer(Col, 0, uv);
  c.rgb = mix(c.rgb, l.rgb, l.a * above);
#endif
#if KO_MS == 2
  float d = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), KO_SAMPLE).r;
#elif KO_MS == 1
  float d = texelFetch(DepthMS, ivec2(gl_FragCoord.xy), 0).r;
#else
  float d = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
#endif
  float z = viewDepth(d);
  ko_Target0 = vec4(c.rgb, clamp(z * SkyFracMulAdd.x + SkyFracMulAdd.y, 0.0, 1.0));
}
