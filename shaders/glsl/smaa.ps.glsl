// Morphological anti-aliasing in three passes, by KO_STAGE.
// 0: edges of "Img" by luma, where the step to the left or upper neighbour exceeds
//    "SMAAThreshold": red the left edge, green the top edge; pixels without one are discarded, so
//    the stencil marks the edges. KO_ENCODED reads a view that holds the encoded colour already.
// 1: blend weights over the edges ("Img", filtered): along each edge run the distances to both
//    ends are found two pixels a fetch ("Img2", the search image, decodes the fetch), the edges
//    crossing the ends are read, and the area image ("Img1") gives how much of this pixel and of
//    its neighbour across the edge lie beyond the silhouette the run stands for. Red: this pixel
//    takes from the one above; green: the one above takes from this one; blue and alpha the same
//    with the left neighbour.
// 2: "Img" blended with its neighbours by the weights ("Img1"), along the stronger direction.
//@block Smaa
//@image Img 2D 2
//@image Img1 2D 2
//@image Img2 2D 1
layout(location = 0) out vec4 ko_Target0;

const int kMaxDistance = 16;  // the area image's distances run 0 .. kMaxDistance - 1
const int kSearchSide = 33;

#if KO_STAGE == 0
float luma(vec3 c) {
#if !KO_ENCODED
  c = ko_srgb(c);
#endif
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  float l = luma(texelFetch(Img, p, 0).rgb);
  float left = p.x > 0 ? luma(texelFetch(Img, p - ivec2(1, 0), 0).rgb) : l;
  float top = p.y > 0 ? luma(texelFetch(Img, p - ivec2(0, 1), 0).rgb) : l;
  vec2 e = step(vec2(SMAAThreshold), abs(vec2(l) - vec2(left, top)));
  if (e.x + e.y == 0.0) discard;
  ko_Target0 = vec4(e, 0.0, 0.0);
}

#elif KO_STAGE == 1
ivec2 size;
vec2 edge(ivec2 q) {
  if (any(lessThan(q, ivec2(0))) || any(greaterThanEqual(q, size))) return vec2(0.0);
  return texelFetch(Img, q, 0).rg;
}
// How many of the two pixels from `near` on (stepping by `dir`) continue the run, for the edge
// channel `axis`: the filtered fetch a quarter of the way from near to far, decoded.
int pair(ivec2 near, ivec2 dir, int axis) {
  vec2 at = (vec2(near) + 0.5 + vec2(dir) * 0.25) / vec2(size);
  float v = texture(Img, at)[axis];
  return int(texelFetch(Img2, ivec2(int(v * float(kSearchSide - 1) + 0.5), 0), 0).r * 2.0 + 0.5);
}
// The distance from p to the run's end along dir, at most `room` (the pixels left that way).
int search(ivec2 p, ivec2 dir, int axis, int room) {
  int d = 0;
  for (int k = 0; k < kMaxDistance / 2; ++k) {
    if (d >= room) break;
    int n = pair(p + dir * (d + 1), dir, axis);
    d += n;
    if (n < 2) break;
  }
  return min(d, min(room, kMaxDistance - 1));
}
// Near side and far side areas of the pixel at d1 and d2 from the ends, crossed so.
vec2 area(int d1, int d2, int c1, int c2) {
  return texelFetch(Img1, ivec2(c1 * kMaxDistance + d1, c2 * kMaxDistance + d2), 0).rg * 0.5;
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  size = textureSize(Img, 0);
  vec2 e = edge(p);
  vec4 w = vec4(0.0);
  if (e.g > 0.0) {
    // A horizontal run between the row above (near) and this one (far).
    int d1 = search(p, ivec2(-1, 0), 1, p.x), d2 = search(p, ivec2(1, 0), 1, size.x - 1 - p.x);
    ivec2 l = ivec2(p.x - d1, p.y), r = ivec2(p.x + d2 + 1, p.y);
    int c1 = d1 >= kMaxDistance - 1 ? 0 : int(edge(l - ivec2(0, 1)).r + 0.5) + 2 * int(edge(l).r + 0.5);
    int c2 = d2 >= kMaxDistance - 1 ? 0 : int(edge(r - ivec2(0, 1)).r + 0.5) + 2 * int(edge(r).r + 0.5);
    vec2 a = area(d1, d2, c1, c2);
    w.rg = vec2(a.y, a.x);
  }
  if (e.r > 0.0) {
    // A vertical run between the column to the left (near) and this one (far).
    int d1 = search(p, ivec2(0, -1), 0, p.y), d2 = search(p, ivec2(0, 1), 0, size.y - 1 - p.y);
    ivec2 t = ivec2(p.x, p.y - d1), b = ivec2(p.x, p.y + d2 + 1);
    int c1 = d1 >= kMaxDistance - 1 ? 0 : int(edge(t - ivec2(1, 0)).g + 0.5) + 2 * int(edge(t).g + 0.5);
    int c2 = d2 >= kMaxDistance - 1 ? 0 : int(edge(b - ivec2(1, 0)).g + 0.5) + 2 * int(edge(b).g + 0.5);
    vec2 a = area(d1, d2, c1, c2);
    w.ba = vec2(a.y, a.x);
  }
  ko_Target0 = w;
}

#else
ivec2 size;
vec4 colour(ivec2 q) { return texelFetch(Img, clamp(q, ivec2(0), size - 1), 0); }
vec4 weights(ivec2 q) {
  if (any(greaterThanEqual(q, size))) return vec4(0.0);
  return texelFetch(Img1, q, 0);
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  size = textureSize(Img, 0);
  vec4 w = weights(p);
  float top = w.r, left = w.b;
  float bottom = weights(p + ivec2(0, 1)).g, right = weights(p + ivec2(1, 0)).a;
  vec4 c = colour(p);
  if (max(top, bottom) >= max(left, right))
    c = c * (1.0 - top - bottom) + colour(p - ivec2(0, 1)) * top + colour(p + ivec2(0, 1)) * bottom;
  else
    c = c * (1.0 - left - right) + colour(p - ivec2(1, 0)) * left + colour(p + ivec2(1, 0)) * right;
  ko_Target0 = c;
}
#endif
