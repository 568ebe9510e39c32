// Stands in for the 2D drawing techniques: screen positions straight through.
//@placeholder
layout(location = 0) in vec2 ko_Position;
void main() { gl_Position = ko_clip(vec4(ko_Position, 0.0, 1.0)); }
