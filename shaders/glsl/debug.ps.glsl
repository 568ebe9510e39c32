// Intermediate buffers shown as they are stored: KO_MODE 0 an image decoded as if sRGB (the
// output encodes it back), 1 the same after times "Color[0]" plus "Color[1]", 2 a depth buffer
// as brightness falling with distance.
//@block Camera
//@block View
//@block Color
//@image Img 2D 1
//@image Depth 2D 1
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
#if KO_MODE == 0
  ko_Target0 = ko_linear(texture(Img, ko_uv));
#elif KO_MODE == 1
  ko_Target0 = ko_linear(clamp(texture(Img, ko_uv) * Color[0] + Color[1], 0.0, 1.0));
#else
  float d = texture(Depth, ko_uv).r;
  float range = Viewport[0].y;
  float z = d <= 0.0 ? range
                     : (ProjMatrix[3][2] > 0.5 ? ProjMatrix[2][3] / (d - ProjMatrix[2][2])
                                                : (d - ProjMatrix[2][3]) / ProjMatrix[2][2]);
  float b = 1.0 - clamp(z / range, 0.0, 1.0);
  ko_Target0 = vec4(b, b, b, 1.0);
#endif
}
