// Stands in for the techniques that draw objects: magenta.
//@placeholder
//@block Color
layout(location = 0) out vec4 ko_Target0;
void main() { ko_Target0 = vec4(1.0, 0.0, 1.0, 1.0); }
