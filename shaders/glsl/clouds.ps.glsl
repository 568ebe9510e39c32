// The layered clouds on their dome: KO_COUNT layers from the last to the first, each the layer's
// image scrolled and scaled, tinted by its colour, its alpha the opacity; they thin out towards
// the horizon. KO_FADE fades them in over geometry beyond the dome ("LCRange"). The second
// target, the sun rays' mask when bound, is darkened where they cover the sky.
//@block Camera
//@block LayeredClouds
//@image Depth 2D 1
//@image Col 2D 3
//@image Col1 2D 3
//@image Col2 2D 3
//@image Col3 2D 3
in vec3 ko_dir;
layout(location = 0) out vec4 ko_Target0;
layout(location = 1) out vec4 ko_Target1;

float viewDepth(float d) {
  return (ProjMatrix[2][3] - d * ProjMatrix[3][3]) / (d * ProjMatrix[3][2] - ProjMatrix[2][2]);
}

void over(inout vec4 c, sampler2D image, int i, vec2 uv) {
  vec4 l = texture(image, uv * CL[i].scalePos.xy + CL[i].scalePos.zw) * CL[i].color;
  c.rgb = mix(c.rgb, l.rgb, l.a);
  c.a = c.a + l.a * (1.0 - c.a);
}

void main() {
  vec3 dir = normalize(ko_dir);
  vec2 uv = dir.xz / (abs(dir.y) * LCScaleY + 0.2);
  vec4 c = vec4(0.0);
#if KO_COUNT >= 4
  over(c, Col3, 3, uv);
#endif
#if KO_COUNT >= 3
  over(c, Col2, 2, uv);
#endif
#if KO_COUNT >= 2
  over(c, Col1, 1, uv);
#endif
  over(c, Col, 0, uv);
  c.a *= smoothstep(0.0, 0.1, dir.y);
#if KO_FADE
  float z = viewDepth(texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r);
  c.a *= clamp(z * LCRange.x + LCRange.y, 0.0, 1.0);
#endif
  // Straight colour: the blend multiplies by alpha.
  ko_Target0 = vec4(c.a > 0.0 ? c.rgb : vec3(0.0), c.a);
  ko_Target1 = vec4(0.0, 0.0, 0.0, c.a);
}
