// Stands in for the techniques that draw objects: the object and camera matrices apply.
//@placeholder
//@block Camera
//@block ObjMatrix
layout(location = 0) in vec3 ko_Position;
void main() {
  vec3 view = vec4(ko_Position, 1.0) * ViewMatrix[0];
  gl_Position = ko_clip(vec4(view, 1.0) * ProjMatrix);
}
