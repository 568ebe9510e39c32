// Clears the deferred targets over the view: no colour, the normal facing away (0, 0, -1) and no
// motion.
layout(location = 0) out vec4 ko_Target0;
layout(location = 1) out vec4 ko_Target1;
layout(location = 2) out vec4 ko_Target2;
void main() {
  ko_Target0 = vec4(0.0);
  ko_Target1 = vec4(0.0, 0.0, -1.0, 0.0);
  ko_Target2 = vec4(0.0);
}
