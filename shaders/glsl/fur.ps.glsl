// One fur shell: the fur image's strands thin out with height and the material's colour
// darkens towards the roots.
//@block Material
//@block Ambient
//@block Light
//@image FurCol 2D 0
in vec2 ko_uv;
in vec3 ko_normal;
in float ko_shell;
layout(location = 0) out vec4 ko_Target0;
void main() {
  float strand = texture(FurCol, ko_uv * 4.0).r;
  float a = clamp((strand - ko_shell) * 4.0, 0.0, 1.0);
  if (a <= 0.0) discard;
  float lit = max(0.0, dot(normalize(ko_normal), -LightDir[0].xyz));
  vec3 c = Material[0].rgb * (AmbColor.rgb + lit * LightDir[1].rgb) * (0.5 + 0.5 * ko_shell);
  ko_Target0 = vec4(c, a);
}
