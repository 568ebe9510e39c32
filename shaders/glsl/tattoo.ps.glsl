// Tattoo materials over what the solid stage drew: the colour image times the material colour,
// its alpha blending it on; lit as the decals are, by "OverlayLight" in the forward path.
//@block Material
//@block Ambient
//@block Overlay
//@image Col 2D 0
//@image OverlayLight 2D 0
in vec2 ko_uv;
in vec3 ko_normal;
in float ko_shell;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Col, ko_uv) * Material[0];
  if (OverlayParams.x > 0.5) c.rgb *= texelFetch(OverlayLight, ivec2(gl_FragCoord.xy), 0).rgb;
  ko_Target0 = vec4(c.rgb, c.a);
}
