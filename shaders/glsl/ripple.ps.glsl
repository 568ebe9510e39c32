// A picture drawn rippling: its texture coordinates swing by "Rppl" (wave frequencies, the time,
// the strength, the alpha's slope and base by the distance from the centre), times "Color[0]".
//@block Effects2D
//@block Color
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  float t = Rppl.motion.x;
  vec2 swing = vec2(sin(ko_uv.y * Rppl.wave.x + t * Rppl.wave.y), sin(ko_uv.x * Rppl.wave.z + t * Rppl.wave.w));
  vec4 c = texture(Img, ko_uv + swing * Rppl.motion.y) * Color[0];
  c.a *= clamp(Rppl.motion.w + Rppl.motion.z * length(ko_uv - Rppl.center), 0.0, 1.0);
  ko_Target0 = c;
}
