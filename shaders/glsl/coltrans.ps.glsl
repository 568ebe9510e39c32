// The frame through "ColTransMatrix": r, g and b times its three rows plus its position, mixed
// with the original colour by "Step".
//@block Effects2D
//@block View
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Img, ko_uv);
  vec3 t = vec4(c.rgb, 1.0) * ColTransMatrix;
  ko_Target0 = vec4(mix(c.rgb, t, clamp(Step, 0.0, 1.0)), c.a);
}
