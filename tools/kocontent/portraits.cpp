/*
 * Paints portraits and face textures from simple shapes, with no picture files. PortraitLookOf
 * turns a key into a look, whose seed is a hash of text, and DrawPortrait and DrawFace lay a
 * ground and call Head, which paints the features from back to front through Fill. What the look
 * leaves open is drawn from a generator started by the seed, so the same key gives the same
 * picture on each run. Adding, removing or moving a draw shifts the ones after it and so changes
 * existing faces.
 */
#include "tools/kocontent/portraits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Ko::Tool {
namespace {
// A xorshift generator: a state of 0 would stay 0 for good, so it has to start from another value.
struct Rng {
  std::uint32_t s;
  std::uint32_t next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
  }
  // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
  float unit() { return float(next() & 0xFFFFFF) / float(0xFFFFFF); }
  // Gives 0 to n - 1; n must be above 0.
  int pick(int n) { return int(next() % std::uint32_t(n)); }
};

// The FNV-1a hash of the bytes. A result of 0 becomes 1, as Rng cannot start from 0.
std::uint32_t HashText(const std::string &s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

struct Rgb {
  float r, g, b;
  Rgb scaled(float k) const { return {r * k, g * k, b * k}; }
};

// Fills where `inside` holds, in the frame's unit square (0..1 both ways): a pixel whose centre
// and corners agree is taken whole, an edge pixel by 3 x 3 samples.
template <typename F> void Fill(Canvas &c, const Rgb &col, F inside, float alpha = 1) {
  // Clamps first, so a colour scaled beyond 0 to 1 cannot wrap round in the byte; 0.5 becomes 128.
  auto b8 = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  const float iw = 1.0f / c.w, ih = 1.0f / c.h;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const bool a = inside(x * iw, y * ih), b = inside((x + 1) * iw, y * ih), d = inside(x * iw, (y + 1) * ih),
                 e = inside((x + 1) * iw, (y + 1) * ih);
      int hits = 0;
      // Four corners inside count as full cover without further tests. A detail so thin that it
      // misses the corners and the centre is not painted in that pixel, which can break up fine
      // lines on a small canvas.
      if (a && b && d && e) hits = 9;
      else if (a || b || d || e || inside((x + 0.5f) * iw, (y + 0.5f) * ih))
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) hits += inside((x + (sx + 0.5f) / 3) * iw, (y + (sy + 0.5f) / 3) * ih);
      // Cover becomes opacity: 5 of 9 samples give 141 of 255, and a full pixel at alpha 0.35
      // gives 89.
      if (hits) c.blend(x, y, b8(col.r), b8(col.g), b8(col.b), int(hits * 255 / 9 * alpha));
    }
}
bool Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

const Rgb Skins[] = {{0.96f, 0.8f, 0.68f}, {0.9f, 0.7f, 0.55f}, {0.78f, 0.56f, 0.4f}, {0.6f, 0.4f, 0.27f},
                     {0.45f, 0.3f, 0.2f},  {0.98f, 0.86f, 0.76f}};
const Rgb Hairs[] = {{0.12f, 0.09f, 0.07f}, {0.35f, 0.22f, 0.12f}, {0.6f, 0.42f, 0.2f},
                     {0.85f, 0.7f, 0.4f},   {0.62f, 0.25f, 0.1f},  {0.22f, 0.16f, 0.12f}};
const Rgb Clothes[] = {{0.55f, 0.16f, 0.14f}, {0.2f, 0.3f, 0.55f}, {0.25f, 0.45f, 0.25f}, {0.45f, 0.35f, 0.2f},
                       {0.4f, 0.2f, 0.45f},   {0.6f, 0.5f, 0.3f},  {0.3f, 0.3f, 0.32f},  {0.7f, 0.6f, 0.45f}};

// The head and its parts in a frame where the face's centre is (cx, cy) and its half height r.
void Head(Canvas &c, const PortraitLook &s, float cx, float cy, float r, bool shoulders) {
  // The canvas is painted over as it goes, so each Fill hides what lies under it: the order of the
  // steps is the order of depth. Lengths are fractions of the frame, y grows downwards, and sizes
  // hang on `r` and `wide` so that the head scales as one.
  Rng rng{s.seed ? s.seed : 1};
  for (int k = 0; k < 3; ++k) rng.next();
  // Drawn even when the look names a skin, so that giving one changes the colour and leaves the
  // later draws as they were.
  const int pickedSkin = rng.pick(2);
  // Variant 1 gets skin 2 or 3, variant 2 gets 4 or 5, and variant 3 wraps round to 0 or 1.
  const Rgb skin = Skins[s.skin >= 0 ? s.skin % 6 : (s.variant * 2 + pickedSkin) % 6];
  Rgb hair = Hairs[(s.variant + rng.pick(3)) % 6];
  if (s.age == 3) hair = rng.pick(3) ? Rgb{0.78f, 0.78f, 0.76f} : Rgb{0.55f, 0.55f, 0.55f};
  const Rgb cloth = Clothes[rng.pick(8)];
  const float wide = r * (s.male ? 0.8f : 0.74f) * (0.92f + 0.16f * rng.unit());
  // At age 1 a man has a beard in one case of four, later in one of two.
  const int hairStyle = rng.pick(4), beard = s.male ? (s.age == 1 ? rng.pick(4) == 0 : rng.pick(2)) : 0;
  const bool bald = s.male && s.age == 3 && rng.pick(3) == 0;
  const float eyeY = cy - r * 0.08f, eyeDx = wide * 0.42f;
  if (shoulders) {
    Fill(c, cloth, [&](float x, float y) { return Ellipse(x, y, cx, cy + r * 2.1f, r * 1.6f, r * 1.05f); });
    Fill(c, cloth.scaled(0.7f), [&](float x, float y) { return Ellipse(x, y, cx, cy + r * 1.25f, r * 0.45f, r * 0.25f); });
    Fill(c, skin.scaled(0.85f), [&](float x, float y) { return std::fabs(x - cx) < wide * 0.45f && y > cy && y < cy + r * 1.2f; });
  }
  // Long hair behind the head.
  if (!s.male && hairStyle != 3)
    Fill(c, hair.scaled(0.85f), [&](float x, float y) { return Ellipse(x, y, cx, cy + r * 0.35f, wide * 1.25f, r * 1.2f) && y > cy - r * 0.5f; });
  // Ears and the face.
  for (float side : {-1.0f, 1.0f})
    Fill(c, skin.scaled(0.92f), [&](float x, float y) { return Ellipse(x, y, cx + side * wide * 0.98f, eyeY + r * 0.1f, wide * 0.14f, r * 0.2f); });
  // Below the centre the ellipse narrows towards the chin, down to 0.75 of its width for a man and
  // 0.6 for a woman.
  Fill(c, skin, [&](float x, float y) {
    const float taper = y > cy ? 1 - (y - cy) / r * (s.male ? 0.25f : 0.4f) : 1;
    return Ellipse(x, y, cx, cy, wide * taper, r);
  });
  // Cheeks and shade under the brow.
  if (!s.male || s.age == 1)
    for (float side : {-1.0f, 1.0f})
      Fill(c, {0.95f, 0.5f, 0.45f}, [&](float x, float y) { return Ellipse(x, y, cx + side * eyeDx * 1.1f, cy + r * 0.3f, wide * 0.18f, r * 0.1f); }, 0.35f);
  // Eyes: whites, irises, lids.
  const Rgb iris = rng.pick(3) == 0 ? Rgb{0.25f, 0.45f, 0.65f} : rng.pick(2) ? Rgb{0.35f, 0.25f, 0.15f} : Rgb{0.3f, 0.5f, 0.3f};
  for (float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * eyeDx;
    Fill(c, {0.97f, 0.96f, 0.94f}, [&](float x, float y) { return Ellipse(x, y, ex, eyeY, wide * 0.2f, r * 0.085f); });
    Fill(c, iris, [&](float x, float y) { return Ellipse(x, y, ex, eyeY, wide * 0.09f, r * 0.08f); });
    Fill(c, {0.05f, 0.04f, 0.03f}, [&](float x, float y) { return Ellipse(x, y, ex, eyeY, wide * 0.04f, r * 0.04f); });
    // The brow.
    const float tilt = (rng.unit() - 0.5f) * 0.12f;
    Fill(c, hair.scaled(0.8f), [&](float x, float y) {
      const float u = (x - ex) / (wide * 0.26f);
      // `side` mirrors the slope, so a positive tilt lowers the outer end of either brow. Each
      // brow draws its own tilt, which leaves the two slightly uneven.
      return std::fabs(u) < 1 && std::fabs(y - (eyeY - r * 0.17f + side * u * tilt * r)) < r * (s.male ? 0.035f : 0.022f);
    });
    if (s.age == 3)
      Fill(c, skin.scaled(0.75f), [&](float x, float y) { return std::fabs(y - (eyeY + r * 0.13f)) < r * 0.012f && std::fabs(x - ex) < wide * 0.18f; });
  }
  // Nose and mouth.
  const float noseLen = r * (0.22f + 0.08f * rng.unit());
  // A triangle with its point between the eyes, widening to a tenth of `wide` on each side at the
  // tip.
  Fill(c, skin.scaled(0.78f), [&](float x, float y) {
    return y > eyeY && y < eyeY + noseLen && std::fabs(x - cx) < wide * 0.1f * (y - eyeY) / noseLen;
  });
  const float mouthY = cy + r * 0.48f, mouthW = wide * (0.3f + 0.12f * rng.unit()), smile = 0.04f + 0.06f * rng.unit();
  const Rgb lips = s.male ? skin.scaled(0.65f) : Rgb{0.75f, 0.28f, 0.3f};
  Fill(c, lips, [&](float x, float y) {
    const float u = (x - cx) / mouthW;
    // A parabola: the ends sit at mouthY and the middle hangs `smile * r` lower, which curves the
    // lips upwards at the corners.
    return std::fabs(u) < 1 && std::fabs(y - (mouthY - (1 - u * u) * -smile * r)) < r * (s.male ? 0.025f : 0.04f);
  });
  if (s.age == 3)
    for (float side : {-1.0f, 1.0f})
      Fill(c, skin.scaled(0.78f), [&](float x, float y) { return std::fabs(x - (cx + side * (mouthW + wide * 0.08f))) < r * 0.012f && y > cy + r * 0.25f && y < mouthY; });
  // Beard and moustache.
  if (beard) {
    const int kind = rng.pick(3);
    // Kind 1 is a moustache alone, 0 a short beard and 2 a longer one. The beard leaves out an
    // ellipse round the mouth, as it would otherwise cover the lips painted before it.
    if (kind != 1)
      Fill(c, hair, [&](float x, float y) {
        return y > cy + r * 0.35f && Ellipse(x, y, cx, cy + r * 0.25f, wide * 1.02f, r * (kind == 2 ? 0.95f : 0.82f)) &&
               !Ellipse(x, y, cx, mouthY, mouthW * 0.9f, r * 0.07f);
      });
    Fill(c, hair.scaled(0.9f), [&](float x, float y) { return Ellipse(x, y, cx, mouthY - r * 0.09f, mouthW * 1.1f, r * 0.06f); });
  }
  // The hair on top.
  if (!bald)
    Fill(c, hair, [&](float x, float y) {
      // Style 1 comes down to 0.2 r above the centre, over the brows at 0.25 r but short of the
      // eyes, whose whites end at 0.165 r.
      const bool crown = Ellipse(x, y, cx, cy - r * 0.45f, wide * 1.08f, r * 0.7f) && y < cy - r * (hairStyle == 1 ? 0.2f : 0.38f);
      const bool fringe = hairStyle == 2 && Ellipse(x, y, cx - wide * 0.3f, cy - r * 0.4f, wide * 0.7f, r * 0.25f);
      // Starts at 0.7 of the half width, clear of the eyes, which reach out to 0.62.
      const bool sides = !s.male && hairStyle != 3 && std::fabs(x - cx) > wide * 0.7f && y < cy + r * 0.6f && Ellipse(x, y, cx, cy, wide * 1.2f, r * 1.1f);
      return crown || fringe || sides;
    });
  if (!s.male && hairStyle == 3)  // a bun
    Fill(c, hair.scaled(0.9f), [&](float x, float y) { return Ellipse(x, y, cx, cy - r * 1.05f, wide * 0.4f, r * 0.3f); });
}
}  // namespace

bool PortraitLookOf(const std::string &key, PortraitLook &out) {
  out = PortraitLook();
  // The whole key is hashed, so two coded characters that differ just in their index still get
  // different faces.
  out.seed = HashText(key);
  std::string rest;
  if (key.rfind("portrait.", 0) == 0) rest = key.substr(9);
  else if (key.rfind("chr.", 0) == 0) rest = key.substr(4);
  else return false;
  // "m2.v1.3": gender, age class, variant, index; anything else is a named character.
  if (rest.size() >= 2 && (rest[0] == 'm' || rest[0] == 'f') && rest[1] >= '1' && rest[1] <= '3') {
    out.male = rest[0] == 'm';
    out.age = rest[1] - '0';
    const size_t v = rest.find(".v");
    // atoi stops at the next dot: "m2.v1.3" gives variant 1. Without a ".v" the variant is 0.
    out.variant = v == std::string::npos ? 0 : std::atoi(rest.c_str() + v + 2);
    return true;
  }
  if (rest == "female" || rest == "general") {
    out.male = rest == "general";
    return true;
  }
  // A named character keeps one face in both its pictures; the small one is its medallion.
  out.seed = HashText(rest);
  out.medallion = key.rfind("chr.", 0) == 0;
  Rng rng{out.seed};
  out.male = rng.pick(5) < 3;
  out.age = 1 + rng.pick(3);
  out.variant = rng.pick(4);
  return true;
}

Canvas DrawPortrait(const PortraitLook &look, int w, int h) {
  Canvas c(w, h);
  // Another start than Head's, so the ground and ring do not follow the draws that shape the face.
  Rng rng{look.seed ^ 0x5bd1e995u};
  // A ground of one of 18 hues, lighter in the middle.
  const float hue = float(look.ground >= 0 ? look.ground * 7 % 18 : rng.pick(18)) / 18;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.4f;
      // Brightest, at 0.8, a little above the middle, behind the head; the lower corners fall to
      // about 0.43.
      const float k = 0.8f - 0.6f * (dx * dx + dy * dy);
      const float r = 0.5f + 0.38f * std::cos(6.283f * hue), g = 0.47f + 0.34f * std::cos(6.283f * (hue - 0.33f)),
                  b = 0.45f + 0.34f * std::cos(6.283f * (hue - 0.66f));
      c.set(x, y, std::uint8_t(255 * std::clamp(r * k, 0.0f, 1.0f)), std::uint8_t(255 * std::clamp(g * k, 0.0f, 1.0f)),
            std::uint8_t(255 * std::clamp(b * k, 0.0f, 1.0f)), 255);
    }
  if (!look.medallion) {
    Head(c, look, 0.5f, 0.45f, 0.27f, true);
    return c;
  }
  // The face close up inside a ring of brass, silver, copper or iron; outside it stays clear.
  Head(c, look, 0.5f, 0.55f, 0.36f, true);
  const float rings[4][3] = {{220, 170, 70}, {200, 205, 215}, {200, 110, 70}, {95, 95, 105}};
  const float *ring = rings[look.ground >= 0 ? look.ground % 4 : rng.pick(4)];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Measured from the pixel's centre in fractions of the frame, so the ring is 6 pixels wide
      // on a canvas of 100. It is painted after the head and cuts off the shoulders that reach
      // under it.
      const float d = std::hypot((x + 0.5f) / w - 0.5f, (y + 0.5f) / h - 0.5f);
      std::uint8_t *p = c.at(x, y);
      if (d > 0.49f) p[3] = 0;
      else if (d > 0.43f) {
        const float shine = 0.75f + 0.25f * std::cos((x - y) * 0.05f);
        c.set(x, y, std::uint8_t(ring[0] * shine), std::uint8_t(ring[1] * shine), std::uint8_t(ring[2] * shine), 255);
      }
    }
  return c;
}

void PortraitSkin(int i, float rgb[3]) {
  // The double remainder brings negative numbers into range as well: -1 gives skin 5.
  const Rgb &s = Skins[((i % 6) + 6) % 6];
  rgb[0] = s.r, rgb[1] = s.g, rgb[2] = s.b;
}

Canvas DrawFace(const PortraitLook &look, int size) {
  Canvas c(size, size);
  // Fixed in a copy before Head runs, because Head would choose differently by itself: variant 4
  // gives skin 4 here, but 2 or 3 there, and the face would not match the ground.
  PortraitLook s = look;
  // The skin fills the square, so the head's sides and back take its colour.
  if (s.skin < 0) s.skin = s.variant % 6;
  const Rgb skin = Skins[s.skin];
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      c.set(x, y, std::uint8_t(skin.r * 255), std::uint8_t(skin.g * 255), std::uint8_t(skin.b * 255), 255);
  Head(c, s, 0.5f, 0.52f, 0.46f, false);
  return c;
}
}  // namespace Ko::Tool
