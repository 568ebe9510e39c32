// The frame's last copy into the output by KO_MODE: 0 the image with alpha "Step"; 1 dithered
// into an 8-bit output, the stored value moved by less than one step so gradients do not band.
//@block View
//@image Img 2D 2
#ifndef KO_MODE
#define KO_MODE 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
void main() {
  vec4 c = texture(Img, ko_uv);
#if KO_MODE == 0
  ko_Target0 = vec4(c.rgb, Step);
#else
  ko_Target0 = vec4(ko_dither(c.rgb), 1.0);
#endif
}
