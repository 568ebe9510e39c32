// Stands in for the screen passes: magenta over whatever the pass reads.
//@placeholder
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() { ko_Target0 = vec4(1.0, 0.0, 1.0, 1.0) + 0.0 * texture(Img, ko_uv); }
