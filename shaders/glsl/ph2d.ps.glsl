// Stands in for the 2D drawing techniques: magenta, so a missing shader shows.
//@placeholder
//@block Color
layout(location = 0) out vec4 ko_Target0;
void main() { ko_Target0 = vec4(1.0, 0.0, 1.0, 1.0); }
