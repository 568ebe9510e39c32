// ETC1, ETC2 (with punch-through alpha) and EAC alpha blocks. The blocks number their texels
// column by column; the decoded texels are row by row.
#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
// Columns follow the 2-bit index value: 0 and 1 brighten by the small and large step, 2 and 3
// darken by the same steps. Reordering a row would swap texel shades.
constexpr Int kIntensity[8][4] = {{2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},   {13, 42, -13, -42},
                                  {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183}};
constexpr Int kDistance[8] = {3, 6, 11, 16, 23, 32, 41, 64};
constexpr Int kEac[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

Byte Clamp255(Int v) { return Byte(v < 0 ? 0 : v > 255 ? 255 : v); }
Int Ext4(Int v) { return v * 17; }
// Widening repeats the top bits in the low ones, so both ends of the range are kept: 0 gives 0 and
// 31 gives 248 | 7 = 255.
Int Ext5(Int v) { return v << 3 | v >> 2; }
Int Ext6(Int v) { return v << 2 | v >> 4; }
Int Ext7(Int v) { return v << 1 | v >> 6; }
// Reads the low three bits as two's complement, -4 to 3: 5 is binary 101, so 1 - 4 = -3.
Int Delta3(Int v) { return (v & 3) - (v & 4); }

// The 2-bit index value (high bit, low bit) of texel (x, y).
Int IndexOf(const Byte *b, Int x, Int y) {
  // Each texel's two bits lie at the same place in two big-endian 16-bit words. Texel (1, 2) has
  // bit 6, found in byte 5 for the high bit and byte 7 for the low one.
  Int bit = x * 4 + y;
  UInt hi = UInt(b[4]) << 8 | b[5], lo = UInt(b[6]) << 8 | b[7];
  return Int((hi >> bit) & 1) << 1 | Int((lo >> bit) & 1);
}

struct Rgb {
  Int r, g, b;
};
Color Opaque(const Rgb &c) { return Color(Clamp255(c.r), Clamp255(c.g), Clamp255(c.b), 255); }
Rgb Plus(const Rgb &c, Int d) { return {c.r + d, c.g + d, c.b + d}; }

enum EtcMode { ETC_INDIVIDUAL, ETC_DIFFERENTIAL, ETC_T, ETC_H, ETC_PLANAR };
// The mode of an RGB block whose byte-3 bit 1 is set when `differential` (ETC2 reading).
EtcMode ModeOf(const Byte *b, Bool differential) {
  if (!differential) return ETC_INDIVIDUAL;
  // A sum outside 0..31 can't be a 5-bit colour, so it marks another mode. Byte 0 = 0xF9 gives 31
  // + 1 = 32 and selects T. Red is tested before green and green before blue, so an earlier
  // overflow hides a later one.
  Int r = (b[0] >> 3) + Delta3(b[0]), g = (b[1] >> 3) + Delta3(b[1]), bl = (b[2] >> 3) + Delta3(b[2]);
  if (r < 0 || r > 31) return ETC_T;
  if (g < 0 || g > 31) return ETC_H;
  if (bl < 0 || bl > 31) return ETC_PLANAR;
  return ETC_DIFFERENTIAL;
}

// Individual and differential blocks; `punch` reads index value 2 as transparent with the
// modifier 0 also for value 0 (punch-through blocks without their opaque flag).
void DecodeSubBlocks(const Byte *b, Bool differential, Bool punch, Color out[16]) {
  Rgb base[2];
  if (differential) {
    Int r = b[0] >> 3, g = b[1] >> 3, bl = b[2] >> 3;
    base[0] = {Ext5(r), Ext5(g), Ext5(bl)};
    // ModeOf has already established that these sums lie in 0..31, which Ext5 needs to stay within
    // a byte.
    base[1] = {Ext5(r + Delta3(b[0])), Ext5(g + Delta3(b[1])), Ext5(bl + Delta3(b[2]))};
  } else {
    base[0] = {Ext4(b[0] >> 4), Ext4(b[1] >> 4), Ext4(b[2] >> 4)};
    base[1] = {Ext4(b[0] & 15), Ext4(b[1] & 15), Ext4(b[2] & 15)};
  }
  const Int table[2] = {b[3] >> 5, (b[3] >> 2) & 7};
  const Bool flip = b[3] & 1;
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x) {
      // With the flip bit the halves are top and bottom, otherwise left and right. The half picks
      // both the base colour and the intensity row.
      Int half = flip ? y >= 2 : x >= 2;
      Int k = IndexOf(b, x, y);
      Color &c = out[y * 4 + x];
      if (punch && k == 2) {
        c = Color();
        continue;
      }
      Int m = punch && k == 0 ? 0 : kIntensity[table[half]][k];
      c = Opaque(Plus(base[half], m));
    }
}

// T and H blocks: four paint colours picked by the index value.
void DecodePaint(const Byte *b, Bool h, Bool punch, Color out[16]) {
  Rgb paint[4];
  if (!h) {
    // Red is split around bit 2 of byte 0: bits 4 and 3 become its high half, bits 1 and 0 its low
    // half. The skipped bit belongs to the overflow that signals this mode.
    Rgb c1 = {Ext4(((b[0] >> 1) & 12) | (b[0] & 3)), Ext4(b[1] >> 4), Ext4(b[1] & 15)};
    Rgb c2 = {Ext4(b[2] >> 4), Ext4(b[2] & 15), Ext4(b[3] >> 4)};
    // Bits 3, 2 and 0 of byte 3 form the distance index. Bit 1 is left out because it is the
    // differential or opaque flag.
    Int d = kDistance[((b[3] >> 1) & 6) | (b[3] & 1)];
    paint[0] = c1;
    paint[1] = Plus(c2, d);
    paint[2] = c2;
    paint[3] = Plus(c2, -d);
  } else {
    Int r1 = (b[0] >> 3) & 15, g1 = ((b[0] & 7) << 1) | ((b[1] >> 4) & 1),
        b1 = (b[1] & 8) | ((b[1] & 3) << 1) | (b[2] >> 7);
    Int r2 = (b[2] >> 3) & 15, g2 = ((b[2] & 7) << 1) | (b[3] >> 7), b2 = (b[3] >> 3) & 15;
    Rgb c1 = {Ext4(r1), Ext4(g1), Ext4(b1)}, c2 = {Ext4(r2), Ext4(g2), Ext4(b2)};
    // An H block stores two bits of its distance index and gets the lowest from the order of its
    // colours, compared as packed RGB. With c1 = (17, 0, 0) and c2 = (0, 255, 255), first is
    // larger and the bit is 1.
    Int first = c1.r << 16 | c1.g << 8 | c1.b, second = c2.r << 16 | c2.g << 8 | c2.b;
    Int d = kDistance[(b[3] & 4) | ((b[3] & 1) << 1) | (first >= second ? 1 : 0)];
    paint[0] = Plus(c1, d);
    paint[1] = Plus(c1, -d);
    paint[2] = Plus(c2, d);
    paint[3] = Plus(c2, -d);
  }
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x) {
      Int k = IndexOf(b, x, y);
      out[y * 4 + x] = punch && k == 2 ? Color() : Opaque(paint[k]);
    }
}

void DecodePlanar(const Byte *b, Color out[16]) {
  // Bytes 4 to 7 hold colour bits here instead of texel indices, so IndexOf plays no part. The
  // three corner colours have 6, 7 and 6 bits; those of the origin skip the bits that steer
  // ModeOf.
  Rgb o = {Ext6((b[0] >> 1) & 63), Ext7(((b[0] & 1) << 6) | ((b[1] >> 1) & 63)),
           Ext6(((b[1] & 1) << 5) | (b[2] & 0x18) | ((b[2] & 3) << 1) | (b[3] >> 7))};
  Rgb h = {Ext6((((b[3] >> 2) & 31) << 1) | (b[3] & 1)), Ext7(b[4] >> 1), Ext6(((b[4] & 1) << 5) | (b[5] >> 3))};
  Rgb v = {Ext6(((b[5] & 7) << 3) | (b[6] >> 5)), Ext7(((b[6] & 31) << 2) | (b[7] >> 6)), Ext6(b[7] & 63)};
  // h and v are the colours at x = 4 and y = 4, one step outside the block. From 0 to 255 along x,
  // texel 3 gets (765 + 2) >> 2 = 191. Both slopes together can leave the byte range, hence the
  // clamp.
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x)
      out[y * 4 + x] = Color(Clamp255((4 * o.r + x * (h.r - o.r) + y * (v.r - o.r) + 2) >> 2),
                             Clamp255((4 * o.g + x * (h.g - o.g) + y * (v.g - o.g) + 2) >> 2),
                             Clamp255((4 * o.b + x * (h.b - o.b) + y * (v.b - o.b) + 2) >> 2), 255);
}

void DecodeRGB(const Byte *b, EtcMode mode, Bool punch, Color out[16]) {
  switch (mode) {
    case ETC_INDIVIDUAL: return DecodeSubBlocks(b, false, false, out);
    case ETC_DIFFERENTIAL: return DecodeSubBlocks(b, true, punch, out);
    case ETC_T: return DecodePaint(b, false, punch, out);
    case ETC_H: return DecodePaint(b, true, punch, out);
    // Planar blocks have no index values, so the punch-through flag changes nothing for them.
    case ETC_PLANAR: return DecodePlanar(b, out);
  }
}
}  // namespace

Bool DecodeETC1(const Byte *block, Color out[16]) {
  EtcMode mode = ModeOf(block, block[3] & 2);
  DecodeRGB(block, mode, false, out);
  // T, H and planar blocks are still decoded into out, but the result is false because they don't
  // belong to ETC1.
  return mode == ETC_INDIVIDUAL || mode == ETC_DIFFERENTIAL;
}

Bool DecodeETC2(const Byte *block, Color out[16]) {
  DecodeRGB(block, ModeOf(block, block[3] & 2), false, out);
  return true;
}

Bool DecodeETC2A1(const Byte *block, Color out[16]) {
  // Bit 1 of byte 3 is the opaque flag; these blocks have no individual mode.
  DecodeRGB(block, ModeOf(block, true), !(block[3] & 2), out);
  return true;
}

Bool DecodeETC2A8(const Byte *block, Color out[16]) {
  // The colour half comes second in the block and must be decoded first, since it sets every alpha
  // to 255 before the loop below replaces it.
  DecodeETC2(block + 8, out);
  Int base = block[0], multiplier = block[1] >> 4;
  const Int *row = kEac[block[1] & 15];
  ULong bits = 0;
  for (Int i = 2; i < 8; ++i) bits = bits << 8 | block[i];
  for (Int i = 0; i < 16; ++i) {
    // The 48 index bits start with texel 0 at the top. Texel 6 uses shift 27 and lands at column
    // 1, row 2, which is out[9]. Base 128, multiplier 2 and a modifier of -15 give alpha 98.
    Int k = Int(bits >> (45 - 3 * i)) & 7;
    out[(i & 3) * 4 + (i >> 2)].a = Clamp255(base + row[k] * multiplier);
  }
  return true;
}
}  // namespace Ko
