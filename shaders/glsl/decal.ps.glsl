// The surface under the pixel, taken into the decal's box: outside it nothing is drawn; inside,
// the material's colour image over the box's x and y, faded towards the ends of its z. With
// "OverlayParams" x set (the forward path) it takes the light the surface received
// ("OverlayLight"); the deferred lights light it with the surface otherwise.
//@block Camera
//@block ObjMatrix
//@block Decal
//@block Color
//@block Material
//@block Overlay
//@image Depth 2D 0
//@image Col 2D 1
//@image OverlayLight 2D 0
in vec4 ko_screen;
layout(location = 0) out vec4 ko_Target0;
void main() {
  float d = texelFetch(Depth, ivec2(gl_FragCoord.xy), 0).r;
  vec4 v = vec4(ko_screen.xy / ko_screen.w, d, 1.0) * inverse(ProjMatrix);
  vec3 view = v.xyz / v.w;
  mat4 m = mat4(ViewMatrix[0][0], ViewMatrix[0][1], ViewMatrix[0][2], vec4(0.0, 0.0, 0.0, 1.0));
  vec3 local = (vec4(view, 1.0) * inverse(m)).xyz;
  if (any(greaterThan(abs(local), vec3(1.0)))) discard;
  vec4 c = texture(Col, local.xy * vec2(0.5, -0.5) + 0.5) * Material[0] * Color[0];
  float fade = clamp(abs(local.z) * DecalParams.x + DecalParams.y, 0.0, 1.0);
  c.a *= fade * DecalParams.z;
#if KO_PALETTE
  ko_Target0 = vec4(c.rgb * c.a, c.a);
#else
  if (OverlayParams.x > 0.5) c.rgb *= texelFetch(OverlayLight, ivec2(gl_FragCoord.xy), 0).rgb;
  ko_Target0 = c;
#endif
}
