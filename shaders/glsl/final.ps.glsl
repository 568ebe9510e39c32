// The frame's last copy into the output by KO_MODE: 0 the image with alpha "Step"; 1 dithered
// into an 8-bit output, the stored value moved by less than one step so gradients do not band.
//@block View
//@image Img 2D 2
#ifndef KO_MODE
#define KO_MODE 0
#endif
in vec2 ko_uv;
layout(location = 0) out vec4 ko_Target0;
vec3 ko_srgb(vec3 c) {
  c = max(c, vec3(0.0));
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
float ko_noise(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  vec4 c = texture(Img, ko_uv);
#if KO_MODE == 0
  ko_Target0 = vec4(c.rgb, Step);
#else
  vec3 s = ko_srgb(c.rgb) + (ko_noise(gl_FragCoord.xy) - 0.5) / 255.0;
  ko_Target0 = vec4(ko_linear(clamp(s, 0.0, 1.0)), 1.0);
#endif
}
