// The sun rays' occlusion mask reduced to the rays' size: the average of what it covers.
//@image Img 2D 2
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() { ko_Target0 = vec4(texture(Img, ko_uv).r, 0.0, 0.0, 1.0); }
