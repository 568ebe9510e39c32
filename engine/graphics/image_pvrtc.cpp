// PVRTC1 levels (2 and 4 bits per texel). A texel depends on the four words around it, so whole
// levels are decoded: each group of four neighbouring words gives the texels between their
// centres, starting one word before the first so that the level wraps at its edges.
#include <cstring>

#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
struct Word {
  UInt modulation, color;
};
struct Channels {
  Int r, g, b, a;  // colours at 5 bits, alpha at 4
};

Word WordAt(const Byte *words, Int index) {
  const Byte *p = words + Long(index) * 8;
  return {UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24,
          UInt(p[4]) | UInt(p[5]) << 8 | UInt(p[6]) << 16 | UInt(p[7]) << 24};
}

Channels PVRTCColorA(UInt c) {
  if (c & 0x8000)
    return {Int((c & 0x7C00) >> 10), Int((c & 0x3E0) >> 5), Int((c & 0x1E) | ((c & 0x1E) >> 4)), 0xF};
  return {Int(((c & 0xF00) >> 7) | ((c & 0xF00) >> 11)), Int(((c & 0xF0) >> 3) | ((c & 0xF0) >> 7)),
          Int(((c & 0xE) << 1) | ((c & 0xE) >> 2)), Int((c & 0x7000) >> 11)};
}
Channels PVRTCColorB(UInt c) {
  if (c & 0x80000000u)
    return {Int((c & 0x7C000000) >> 26), Int((c & 0x3E00000) >> 21), Int((c & 0x1F0000) >> 16), 0xF};
  return {Int(((c & 0xF000000) >> 23) | ((c & 0xF000000) >> 27)), Int(((c & 0xF00000) >> 19) | ((c & 0xF00000) >> 23)),
          Int(((c & 0xF0000) >> 15) | ((c & 0xF0000) >> 19)), Int((c & 0x70000000) >> 27)};
}

// Colours of four words (P, Q to its right, R below, S below-right) upscaled over the texels
// between their centres: (word width x 4) texels, rows of the word width, in 8-bit precision.
void PVRTCInterpolate(const Channels &p, const Channels &q, const Channels &r, const Channels &s, Int ww,
                      Channels *out) {
  // Sums scaled by 4 x ww; the shifts below widen 5 bits to 8 and 4 to 8.
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < ww; ++x) {
      auto at = [&](Int P, Int Q, Int R, Int S) {
        return P * (ww - x) * (4 - y) + Q * x * (4 - y) + R * (ww - x) * y + S * x * y;
      };
      Int vr = at(p.r, q.r, r.r, s.r), vg = at(p.g, q.g, r.g, s.g), vb = at(p.b, q.b, r.b, s.b),
          va = at(p.a, q.a, r.a, s.a);
      Channels &o = out[y * ww + x];
      if (ww == 4) o = {(vr >> 6) + (vr >> 1), (vg >> 6) + (vg >> 1), (vb >> 6) + (vb >> 1), (va >> 4) + va};
      else o = {(vr >> 7) + (vr >> 2), (vg >> 7) + (vg >> 2), (vb >> 7) + (vb >> 2), (va >> 5) + (va >> 1)};
    }
}

// One word's modulation values into a field of 16 x 8 entries (column-major [x][y]) at its
// place; 2-bit words also give their texels' modes. 4-bit values are final eighths, +10 marks a
// punch-through texel; 2-bit values are codes into {0, 3, 5, 8}.
void PVRTCUnpackModulation(const Word &w, Int ox, Int oy, Int bpp, Int values[16][8], Int modes[16][8]) {
  UInt mode = w.color & 1, bits = w.modulation;
  if (bpp == 4) {
    for (Int y = 0; y < 4; ++y)
      for (Int x = 0; x < 4; ++x, bits >>= 2) {
        Int v = Int(bits & 3);
        values[ox + x][oy + y] = mode ? (v == 1 ? 4 : v == 2 ? 14 : v == 3 ? 8 : 0) : (v == 0 ? 0 : v * 3 - (v > 1));
      }
    return;
  }
  if (!mode) {
    for (Int y = 0; y < 4; ++y)
      for (Int x = 0; x < 8; ++x, bits >>= 1) {
        modes[ox + x][oy + y] = 0;
        values[ox + x][oy + y] = bits & 1 ? 3 : 0;
      }
    return;
  }
  // Interpolated: every other texel stored with two bits; the first texel's low bit picks between
  // both directions and one, and the centre texel's low bit then picks horizontal or vertical.
  if (bits & 1) {
    mode = bits & (1u << 20) ? 3 : 2;
    if (bits & (1u << 21)) bits |= 1u << 20;
    else bits &= ~(1u << 20);
  }
  if (bits & 2) bits |= 1;
  else bits &= ~1u;
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 8; ++x) {
      modes[ox + x][oy + y] = Int(mode);
      if (((x ^ y) & 1) == 0) {
        values[ox + x][oy + y] = Int(bits & 3);
        bits >>= 2;
      }
    }
}

Int Modulation2(const Int values[16][8], const Int modes[16][8], Int x, Int y) {
  static constexpr Int kRep[4] = {0, 3, 5, 8};
  Int m = modes[x][y];
  if (m == 0 || ((x ^ y) & 1) == 0) return kRep[values[x][y]];
  if (m == 1)
    return (kRep[values[x][y - 1]] + kRep[values[x][y + 1]] + kRep[values[x - 1][y]] + kRep[values[x + 1][y]] + 2) / 4;
  if (m == 2) return (kRep[values[x - 1][y]] + kRep[values[x + 1][y]] + 1) / 2;
  return (kRep[values[x][y - 1]] + kRep[values[x][y + 1]] + 1) / 2;
}

// The texels between the centres of P, Q, R and S, rows of the word width.
void PVRTCWordPixels(const Word &p, const Word &q, const Word &r, const Word &s, Int bpp, Color *out) {
  const Int ww = bpp == 2 ? 8 : 4;
  Int values[16][8] = {}, modes[16][8] = {};
  PVRTCUnpackModulation(p, 0, 0, bpp, values, modes);
  PVRTCUnpackModulation(q, ww, 0, bpp, values, modes);
  PVRTCUnpackModulation(r, 0, 4, bpp, values, modes);
  PVRTCUnpackModulation(s, ww, 4, bpp, values, modes);
  Channels a[32], b[32];
  PVRTCInterpolate(PVRTCColorA(p.color), PVRTCColorA(q.color), PVRTCColorA(r.color), PVRTCColorA(s.color), ww, a);
  PVRTCInterpolate(PVRTCColorB(p.color), PVRTCColorB(q.color), PVRTCColorB(r.color), PVRTCColorB(s.color), ww, b);
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < ww; ++x) {
      Int mx = x + ww / 2, my = y + 2;
      Int m = bpp == 4 ? values[mx][my] : Modulation2(values, modes, mx, my);
      Bool punch = m > 10;
      if (punch) m -= 10;
      const Channels &ca = a[y * ww + x], &cb = b[y * ww + x];
      out[y * ww + x] = Color(Byte((ca.r * (8 - m) + cb.r * m) / 8), Byte((ca.g * (8 - m) + cb.g * m) / 8),
                              Byte((ca.b * (8 - m) + cb.b * m) / 8),
                              punch ? Byte(0) : Byte((ca.a * (8 - m) + cb.a * m) / 8));
    }
}

Int Wrap(Int v, Int n) { return ((v % n) + n) % n; }
}  // namespace

Int PVRTCWordIndex(Int x, Int y, Int xWords, Int yWords) {
  Int smaller = xWords < yWords ? xWords : yWords;
  Int index = 0, shift = 0;
  for (Int bit = 1; bit < smaller; bit <<= 1, ++shift) {
    if (y & bit) index |= 1 << (2 * shift);
    if (x & bit) index |= 1 << (2 * shift + 1);
  }
  Int rest = xWords < yWords ? y : x;
  return index | (rest >> shift) << (2 * shift);
}

Long DecodePVRTC(const Byte *words, Byte *out, Int width, Int height, Int bpp) {
  const Int ww = bpp == 2 ? 8 : 4;
  const Int xw = width / ww, yw = height / 4;
  if (xw < 1 || yw < 1) return 0;
  Color texels[32];
  for (Int wy = -1; wy < yw - 1; ++wy)
    for (Int wx = -1; wx < xw - 1; ++wx) {
      Int x0 = Wrap(wx, xw), x1 = Wrap(wx + 1, xw), y0 = Wrap(wy, yw), y1 = Wrap(wy + 1, yw);
      PVRTCWordPixels(WordAt(words, PVRTCWordIndex(x0, y0, xw, yw)), WordAt(words, PVRTCWordIndex(x1, y0, xw, yw)),
                      WordAt(words, PVRTCWordIndex(x0, y1, xw, yw)), WordAt(words, PVRTCWordIndex(x1, y1, xw, yw)),
                      bpp, texels);
      // The group's texels start at the centre of its first word.
      for (Int y = 0; y < 4; ++y) {
        Int ty = Wrap(y0 * 4 + 2 + y, height);
        for (Int x = 0; x < ww; ++x) {
          Int tx = Wrap(x0 * ww + ww / 2 + x, width);
          std::memcpy(out + (Long(ty) * width + tx) * 4, &texels[y * ww + x], 4);
        }
      }
    }
  return Long(width) * height / (ww / 2);
}

Bool Image::decompressPVRTC(Image &dest) {
  const ImageType st = hwType;
  if (!ImageTypePVRTC(st)) return false;
  if (dest.type == None) {
    ImageType t = ImageTypeIsSRGB(st) ? R8G8B8A8_SRGB : R8G8B8A8;
    if (!dest.createTry(size.x, size.y, size.z, t, cube() ? IMAGE_SOFT_CUBE : IMAGE_SOFT, mips, true)) return false;
  }
  if (!(dest.size == size)) return false;
  const Int bpp = st == PVRTC1_2 || st == PVRTC1_2_SRGB ? 2 : 4;
  const Int levels = mips < dest.mips ? mips : dest.mips;
  for (Int level = 0; level < levels; ++level) {
    const Int w = ImageHwWidth(size.x, size.y, level, st), h = ImageHwHeight(size.x, size.y, level, st);
    const Int dw = size.x >> level > 0 ? size.x >> level : 1, dh = size.y >> level > 0 ? size.y >> level : 1;
    const Int dd = size.z >> level > 0 ? size.z >> level : 1;
    const Bool direct = (dest.hwType == R8G8B8A8 || dest.hwType == R8G8B8A8_SRGB) &&
                        ImageHwWidth(dest.hwSize.x, dest.hwSize.y, level, dest.hwType) == w &&
                        ImageHwHeight(dest.hwSize.x, dest.hwSize.y, level, dest.hwType) == h && dw == w && dh == h;
    Image temp;
    if (!direct && !temp.create(w, h, dd, R8G8B8A8, IMAGE_SOFT, 1)) return false;
    for (Int face = 0; face < dest.faces(); ++face) {
      if (!lock(LOCK_READ, level, face < faces() ? face : faces() - 1)) return false;
      Image &target = direct ? dest : temp;
      if (!target.lock(LOCK_WRITE, direct ? level : 0, direct ? face : 0)) {
        unlock();
        return false;
      }
      const Int slices = target.lockSize.z < lockSize.z ? target.lockSize.z : lockSize.z;
      for (Int z = 0; z < slices; ++z) {
        Byte *to = target.data + Long(z) * target.slicePitch;
        if (Int(target.pitch) == w * 4) {
          DecodePVRTC(data + Long(z) * slicePitch, to, w, h, bpp);
        } else {
          Image rows;
          if (!rows.create(w, h, 1, R8G8B8A8, IMAGE_SOFT, 1)) {
            target.unlock();
            unlock();
            return false;
          }
          DecodePVRTC(data + Long(z) * slicePitch, rows.memory, w, h, bpp);
          for (Int y = 0; y < h; ++y) std::memcpy(to + Long(y) * target.pitch, rows.memory + Long(y) * w * 4, size_t(w) * 4);
        }
      }
      target.unlock();
      unlock();
      if (!direct && !dest.injectMip(temp, level, face, FILTER_NO_SCALE, 0)) return false;
    }
  }
  return true;
}
}  // namespace Ko
