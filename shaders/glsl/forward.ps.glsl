// The forward pass without a light: the material's colour in the ambient light, with the
// instance's highlight added.
//@block Material
//@block Ambient
in vec4 ko_color;
in vec3 ko_normal;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = Material[0] * ko_color;
  ko_Target0 = vec4(c.rgb * AmbColor.rgb + Highlight.rgb, c.a);
}
