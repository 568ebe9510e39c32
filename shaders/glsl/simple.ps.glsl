// A simply lit surface: the vertex colour times the image, lit by the ambient colour and one
// directional light: "LightDir[0]" its direction in view space, "LightDir[1]" its colour.
//@block Light
//@block Ambient
//@image Img 2D 0
in vec2 ko_uv;
in vec4 ko_color;
in vec3 ko_normal;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec3 n = normalize(ko_normal);
  float lit = max(0.0, dot(n, -LightDir[0].xyz));
  vec4 c = ko_color * texture(Img, ko_uv);
  ko_Target0 = vec4(c.rgb * (AmbColor.rgb + lit * LightDir[1].rgb), c.a);
}
