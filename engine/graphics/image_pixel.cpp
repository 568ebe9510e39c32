/*
 * Converts single pixels between their stored bytes and Color, Vec4, float or raw integer values,
 * with a switch over the storage type in each conversion. The Image accessors at the end check the
 * coordinates against the locked level, get an address from ImagePixelAddress and pass it to a
 * reader or writer. For block-compressed types that address is only the start of the level, so the
 * readers go through Texel back into Image::colorCompressed, or through TexelHalf for BC6, and
 * find the block from the coordinates. Colour writers store by hwType, after Reduce has trimmed
 * the value to what type holds where the two differ. The level must stay locked during access,
 * since data, the pitches and lockSize describe it.
 */
#include "engine/graphics/image_pixel.h"

#include <cstring>

#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
constexpr Flt kInv255 = 1.0f / 255;

// Copying through memcpy allows any address: a pixel need not be aligned for T, and no aliasing
// rule is broken. T must be trivially copyable.
template <typename T> T Load(const Byte *p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <typename T> void Store(Byte *p, T v) { std::memcpy(p, &v, sizeof(T)); }

// Three-byte values are put together byte by byte, lowest first, because no built-in type has that
// size and a 4-byte load would touch the next pixel.
UInt Load24(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16; }
void Store24(Byte *p, UInt v) {
  p[0] = Byte(v);
  p[1] = Byte(v >> 8);
  p[2] = Byte(v >> 16);
}
Flt LoadHalf(const Byte *p) { return Half::ToFlt(Load<UShort>(p)); }
void StoreHalf(Byte *p, Flt v) { Store<UShort>(p, Half::FromFlt(v)); }

// The test is written as !(v > 0) so that NaN, which fails every comparison, becomes 0 instead of
// passing through to an integer cast.
Flt Clamp01(Flt v) { return !(v > 0) ? 0.0f : v > 1 ? 1.0f : v; }
Byte Max3(Byte a, Byte b, Byte c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
Flt Max3(Flt a, Flt b, Flt c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
// Widens 5 bits to 8 with rounding, so that both ends are exact: 0 gives 0, 16 gives (4080 + 15) /
// 31 = 132 and 31 gives 255. Expand6 does the same for 6 bits, where 32 gives 130.
Byte Expand5(UInt c) { return Byte((c * 255 + 15) / 31); }
Byte Expand6(UInt c) { return Byte((c * 255 + 31) / 63); }

// The sum is done in Dbl because a Flt has 24 bits of precision and would lose the added half near
// the top of the 24-bit range. 0.5 gives 32767.5 + 0.5 = 32768 here.
UInt ToI16(Flt r) { return UInt(Dbl(Clamp01(r)) * 65535 + 0.5); }
UInt ToI24(Flt r) { return UInt(Dbl(Clamp01(r)) * 16777215 + 0.5); }
UInt ToI32(Flt r) {
  Dbl v = Dbl(Clamp01(r)) * 4294967296.0 + 0.5;
  // An input of 1 gives 4294967296.5, which UInt cannot hold, so the top is caught before the
  // cast.
  return v >= 4294967295.0 ? 0xFFFFFFFFu : UInt(v);
}

// The is2D choice decides whether z takes part; both accessors check the coordinates themselves
// and return a default Color when they fall outside or the type has no decoder.
Color Texel(const Image &image, Bool is2D, Int x, Int y, Int z) {
  return is2D ? image.colorCompressed(x, y) : image.colorCompressed3D(x, y, z);
}
// The three halves of a BC6 texel; zero without a decoder.
Bool TexelHalf(const Image &image, Bool is2D, Int x, Int y, Int z, Vec &out) {
  // The casts to UInt turn negative coordinates into huge values, so one comparison covers both
  // ends of the range.
  if (!ImageTexelDecoderBC6 || !image.data || UInt(x) >= UInt(image.lockSize.x) || UInt(y) >= UInt(image.lockSize.y))
    return false;
  // Blocks cover 4 by 4 texels and take 16 bytes, and pitch spans one row of blocks. Texel (5, 9)
  // is in block column 1 of block row 2, at 2 * pitch + 16, and is texel (1, 1) inside it.
  const Byte *block = image.data + Long(y >> 2) * image.pitch + Long(x >> 2) * 16;
  if (!is2D) {
    if (UInt(z) >= UInt(image.lockSize.z)) return false;
    block += Long(z) * image.slicePitch;
  }
  out = ImageTexelDecoderBC6(block, x & 3, y & 3);
  return true;
}

// The block types whose texels come out as an 8-bit Color through Texel. BC6 is left out because
// it decodes to halves and has its own path in TexelHalf.
Bool TexelType(ImageType t) { return ImageTypeCompressed(t) && t != BC6 && !ImageTypePVRTC(t); }
}  // namespace

SByte SByteFromFlt(Flt x) {
  Flt v = x * 127.5f;
  // The cast at the end truncates toward zero, so half is added away from zero first: 0.5 gives
  // 63.75 + 0.5 and ends as 64.
  v += v < 0 ? -0.5f : 0.5f;
  // NaN also lands here, since it fails the comparison, and is told apart by v != v to give 0. An
  // input of -1 gives exactly -128.
  if (!(v > -128)) return v != v ? SByte(0) : SByte(-128);
  if (v >= 127) return 127;
  return SByte(Int(v));
}
UInt FltToBits10(Flt x) {
  Flt v = x * 1023 + 0.5f;
  // Both limits are tested before the cast, because converting a negative, NaN or too large float
  // to UInt is undefined. 0.5 gives 512, and anything from 1 up gives 1023.
  return !(v > 0) ? 0u : v >= 1023 ? 1023u : UInt(v);
}
UInt FltToBits2(Flt x) {
  Flt v = x * 3 + 0.5f;
  return !(v > 0) ? 0u : v >= 3 ? 3u : UInt(v);
}
VecH4 Vec4ToHalf4(const Vec4 &v) { return VecH4(Half(v.x), Half(v.y), Half(v.z), Half(v.w)); }

// Readers ---------------------------------------------------------------------------------------
Color ImageReadColor(const Byte *p, const Image &image, Bool is2D, Int x, Int y, Int z) {
  // The switch goes by hwType, the type the bytes are really in, not by the type the image was
  // asked for. Channels the type lacks read as 0 and missing alpha as 255, while single-channel
  // grey types repeat their value.
  switch (image.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: return Color(p[0], p[1], p[2], p[3]);
    case R8G8B8: case R8G8B8_SRGB: return Color(p[0], p[1], p[2], 255);
    case R8G8: return Color(p[0], p[1], 0, 255);
    case R8: return Color(p[0], 0, 0, 255);
    case A8: return Color(0, 0, 0, p[0]);
    case L8: case L8_SRGB: case I8: return Color(p[0], p[0], p[0], 255);
    case L8A8: case L8A8_SRGB: return Color(p[0], p[0], p[0], p[1]);
    case R10G10B10A2: {
      UInt v = Load<UInt>(p);
      // Each 10-bit channel keeps its top 8 bits, so 514 reads as 128. The 2-bit alpha is spread
      // over the byte range by 85: 0, 85, 170, 255.
      return Color(Byte((v >> 2) & 255), Byte((v >> 12) & 255), Byte((v >> 22) & 255), Byte((v >> 30) * 85));
    }
    // The wide integer types give their most significant byte, which is the last one in
    // little-endian order; the lower bytes are dropped.
    case I16: return Color(p[1], p[1], p[1], 255);
    case I24: return Color(p[2], p[2], p[2], 255);
    case I32: return Color(p[3], p[3], p[3], 255);
    case F16: return Color(FltToByteRounded(LoadHalf(p)), 0, 0, 255);
    case F32: return Color(FltToByteRounded(Load<Flt>(p)), 0, 0, 255);
    case F16_2: return Color(FltToByteRounded(LoadHalf(p)), FltToByteRounded(LoadHalf(p + 2)), 0, 255);
    case F32_2: return Color(FltToByteRounded(Load<Flt>(p)), FltToByteRounded(Load<Flt>(p + 4)), 0, 255);
    case F16_3: return Color(FltToByteRounded(LoadHalf(p)), FltToByteRounded(LoadHalf(p + 2)), FltToByteRounded(LoadHalf(p + 4)), 255);
    case F32_3: case F32_3_SRGB:
      return Color(FltToByteRounded(Load<Flt>(p)), FltToByteRounded(Load<Flt>(p + 4)), FltToByteRounded(Load<Flt>(p + 8)), 255);
    case F16_4:
      return Color(FltToByteRounded(LoadHalf(p)), FltToByteRounded(LoadHalf(p + 2)), FltToByteRounded(LoadHalf(p + 4)),
                   FltToByteRounded(LoadHalf(p + 6)));
    case F32_4: case F32_4_SRGB:
      return Color(FltToByteRounded(Load<Flt>(p)), FltToByteRounded(Load<Flt>(p + 4)), FltToByteRounded(Load<Flt>(p + 8)),
                   FltToByteRounded(Load<Flt>(p + 12)));
    case BC1: case BC1_SRGB: case BC2: case BC2_SRGB: case BC3: case BC3_SRGB: case BC4: case BC5: case BC7:
    case BC7_SRGB: case ETC2: case ETC2_SRGB: case ETC2_A1: case ETC2_A1_SRGB: case ETC2_A8: case ETC2_A8_SRGB:
    case ETC1:
      return Texel(image, is2D, x, y, z);
    case BC6: {
      Vec h;
      if (!TexelHalf(image, is2D, x, y, z, h)) return Color();
      // BC6 holds linear light, so its channels are sRGB-encoded on the way to bytes, unlike the
      // F16 and F32 types above, which are only scaled and rounded.
      return Color(LinearToSRGBByte(h.x), LinearToSRGBByte(h.y), LinearToSRGBByte(h.z), 255);
    }
    case R8G8B8A8_SIGN:
      return Color(SByteToByte(SByte(p[0])), SByteToByte(SByte(p[1])), SByteToByte(SByte(p[2])),
                   SByteToByte(SByte(p[3])));
    case R8G8_SIGN: return Color(SByteToByte(SByte(p[0])), SByteToByte(SByte(p[1])), 0, 255);
    case R8_SIGN: return Color(SByteToByte(SByte(p[0])), 0, 0, 255);
    case B8G8R8A8: case B8G8R8A8_SRGB: return Color(p[2], p[1], p[0], p[3]);
    case B8G8R8: case B8G8R8_SRGB: return Color(p[2], p[1], p[0], 255);
    case B5G6R5: {
      UInt v = Load<UShort>(p);
      // Red is in the top 5 bits, green in the middle 6 and blue in the low 5. Pure red, 0xF800,
      // gives 31 and expands to 255.
      return Color(Expand5(v >> 11), Expand6((v >> 5) & 63), Expand5(v & 31), 255);
    }
    case B5G5R5A1: {
      UInt v = Load<UShort>(p);
      return Color(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), (v & 0x8000) ? 255 : 0);
    }
    case B4G4R4A4: {
      UInt v = Load<UShort>(p);
      // Multiplying by 17 repeats the 4 bits in both halves of the byte: 8 gives 136 (0x88) and 15
      // gives 255. Alpha is in the top 4 bits, followed by red, green and blue.
      return Color(Byte(((v >> 8) & 15) * 17), Byte(((v >> 4) & 15) * 17), Byte((v & 15) * 17),
                   Byte((v >> 12) * 17));
    }
    default: return Color();
  }
}

// Follows ImageReadColor case by case but keeps the full precision of wide types, and float values
// outside 0..1 come through unclamped. sRGB types give their encoded values here; ImageReadColorL
// is the one that decodes.
Vec4 ImageReadColorF(const Byte *p, const Image &image, Bool is2D, Int x, Int y, Int z) {
  switch (image.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: return Vec4(p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255);
    case R8G8B8: case R8G8B8_SRGB: return Vec4(p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, 1);
    case R8G8: return Vec4(p[0] * kInv255, p[1] * kInv255, 0, 1);
    case R8: return Vec4(p[0] * kInv255, 0, 0, 1);
    case A8: return Vec4(0, 0, 0, p[0] * kInv255);
    case L8: case L8_SRGB: case I8: {
      Flt l = p[0] * kInv255;
      return Vec4(l, l, l, 1);
    }
    case L8A8: case L8A8_SRGB: {
      Flt l = p[0] * kInv255;
      return Vec4(l, l, l, p[1] * kInv255);
    }
    case R10G10B10A2: {
      UInt v = Load<UInt>(p);
      const Flt k = 1.0f / 1023;
      // The three colour channels are divided by 1023 and the 2-bit alpha by 3, so each reaches 1
      // at its own maximum.
      return Vec4(Flt(v & 1023) * k, Flt((v >> 10) & 1023) * k, Flt((v >> 20) & 1023) * k, Flt(v >> 30) / 3);
    }
    case I16: {
      Flt l = Flt(Load<UShort>(p)) / 65535;
      return Vec4(l, l, l, 1);
    }
    case I24: {
      Flt l = Flt(Load24(p)) / 16777215;
      return Vec4(l, l, l, 1);
    }
    case I32: {
      // A Flt cannot hold 32 significant bits, so the division is done in Dbl and rounded once at
      // the end.
      Flt l = Flt(Dbl(Load<UInt>(p)) / 4294967295.0);
      return Vec4(l, l, l, 1);
    }
    case F16: return Vec4(LoadHalf(p), 0, 0, 1);
    case F32: return Vec4(Load<Flt>(p), 0, 0, 1);
    case F16_2: return Vec4(LoadHalf(p), LoadHalf(p + 2), 0, 1);
    case F32_2: return Vec4(Load<Flt>(p), Load<Flt>(p + 4), 0, 1);
    case F16_3: return Vec4(LoadHalf(p), LoadHalf(p + 2), LoadHalf(p + 4), 1);
    case F32_3: case F32_3_SRGB: return Vec4(Load<Flt>(p), Load<Flt>(p + 4), Load<Flt>(p + 8), 1);
    case F16_4: return Vec4(LoadHalf(p), LoadHalf(p + 2), LoadHalf(p + 4), LoadHalf(p + 6));
    // The pixel is copied whole, which relies on Vec4 being four packed floats in the order x, y,
    // z, w.
    case F32_4: case F32_4_SRGB: return Load<Vec4>(p);
    case BC1: case BC1_SRGB: case BC2: case BC2_SRGB: case BC3: case BC3_SRGB: case BC4: case BC5: case BC7:
    case BC7_SRGB: case ETC2: case ETC2_SRGB: case ETC2_A1: case ETC2_A1_SRGB: case ETC2_A8: case ETC2_A8_SRGB:
    case ETC1: {
      Color c = Texel(image, is2D, x, y, z);
      return Vec4(c.r * kInv255, c.g * kInv255, c.b * kInv255, c.a * kInv255);
    }
    case BC6: {
      Vec h;
      if (!TexelHalf(image, is2D, x, y, z, h)) return Vec4();
      return Vec4(h, 1);
    }
    case R8G8B8A8_SIGN:
      return Vec4(SByteToFlt(SByte(p[0])), SByteToFlt(SByte(p[1])), SByteToFlt(SByte(p[2])), SByteToFlt(SByte(p[3])));
    case R8G8_SIGN: return Vec4(SByteToFlt(SByte(p[0])), SByteToFlt(SByte(p[1])), 0, 1);
    case R8_SIGN: return Vec4(SByteToFlt(SByte(p[0])), 0, 0, 1);
    case B8G8R8A8: case B8G8R8A8_SRGB: return Vec4(p[2] * kInv255, p[1] * kInv255, p[0] * kInv255, p[3] * kInv255);
    case B8G8R8: case B8G8R8_SRGB: return Vec4(p[2] * kInv255, p[1] * kInv255, p[0] * kInv255, 1);
    default: return Vec4();
  }
}

Vec4 ImageReadColorL(const Byte *p, const Image &image, Bool is2D, Int x, Int y, Int z) {
  // The table is indexed by the stored byte and applies to colour only; alpha has no sRGB encoding
  // and is just scaled.
  const Flt *t = SRGBToLinearFltTable;
  switch (image.hwType) {
    case R8G8B8A8_SRGB: return Vec4(t[p[0]], t[p[1]], t[p[2]], p[3] * kInv255);
    case R8G8B8_SRGB: return Vec4(t[p[0]], t[p[1]], t[p[2]], 1);
    case L8_SRGB: return Vec4(t[p[0]], t[p[0]], t[p[0]], 1);
    case L8A8_SRGB: return Vec4(t[p[0]], t[p[0]], t[p[0]], p[1] * kInv255);
    case B8G8R8A8_SRGB: return Vec4(t[p[2]], t[p[1]], t[p[0]], p[3] * kInv255);
    case B8G8R8_SRGB: return Vec4(t[p[2]], t[p[1]], t[p[0]], 1);
    // Floats cannot index the table, so the encoded values are read as stored and then converted
    // by formula.
    case F32_3_SRGB: case F32_4_SRGB: return GammaToLinear(ImageReadColorF(p, image, is2D, x, y, z));
    case BC1_SRGB: case BC2_SRGB: case BC3_SRGB: case BC7_SRGB: case ETC2_SRGB: case ETC2_A1_SRGB:
    case ETC2_A8_SRGB: {
      Color c = Texel(image, is2D, x, y, z);
      return Vec4(t[c.r], t[c.g], t[c.b], c.a * kInv255);
    }
    // The remaining types have no sRGB encoding to undo, so their stored values are returned as
    // they are, BC6 included.
    default: return ImageReadColorF(p, image, is2D, x, y, z);
  }
}

Flt ImageReadValue(const Byte *p, const Image &image, Bool is2D, Int x, Int y, Int z) {
  ImageType t = image.hwType;
  // This is a range test on the enum's order: whatever lies between R8G8B8A8 and L8A8_SRGB is read
  // as one byte in front. A type added inside that range has to keep its first channel there, or
  // be handled before this line.
  if (t >= R8G8B8A8 && t <= L8A8_SRGB) return p[0] * kInv255;
  switch (t) {
    case I8: return p[0] * kInv255;
    case R10G10B10A2: return Flt(Load<UInt>(p) & 1023) / 1023;
    case I16: case D16: return Flt(Load<UShort>(p)) / 65535;
    case I24: return Flt(Load24(p)) / 16777215;
    // The depth is in the low 24 bits; the mask drops the top byte, so its contents never change
    // the result.
    case D24X8: case D24S8: return Flt(Load<UInt>(p) & 0xFFFFFF) / 16777215;
    case I32: return Flt(Dbl(Load<UInt>(p)) / 4294967295.0);
    case F16: case F16_2: case F16_3: case F16_4: return LoadHalf(p);
    case F32: case F32_2: case F32_3: case F32_4: case F32_3_SRGB: case F32_4_SRGB: case D32: return Load<Flt>(p);
    case BC6: {
      Vec h;
      return TexelHalf(image, is2D, x, y, z, h) ? h.x : 0.0f;
    }
    case R8G8B8A8_SIGN: case R8G8_SIGN: case R8_SIGN: return SByteToFlt(SByte(p[0]));
    // Red is the third byte in the BGR orders, so p[2] keeps the result the same channel as for
    // the RGB types.
    case B8G8R8A8: case B8G8R8A8_SRGB: case B8G8R8: case B8G8R8_SRGB: return p[2] * kInv255;
    case B5G6R5: return Flt(Load<UShort>(p) >> 11) / 31;
    case B5G5R5A1: return Flt((Load<UShort>(p) >> 10) & 31) / 31;
    case B4G4R4A4: return Flt((Load<UShort>(p) >> 8) & 15) / 15;
    default:
      // Block types other than BC6 reach this point and give the red of the decoded texel.
      // TexelType keeps types without such a decoder path at 0.
      if (TexelType(t)) return Texel(image, is2D, x, y, z).r * kInv255;
      return 0;
  }
}

// Writers ---------------------------------------------------------------------------------------
namespace {
// Keeps what `type` can hold when the pixel is stored in a wider type.
Color Reduce(Color c, ImageType type) {
  switch (type) {
    case R8G8B8: case R8G8B8_SRGB: case F16_3: case F32_3: case F32_3_SRGB: case B8G8R8: case B8G8R8_SRGB:
      c.a = 255;
      break;
    case R8G8: case F16_2: case F32_2: c.b = 0; c.a = 255; break;
    case R8: case I8: case I16: case I24: case I32: case F16: case F32: c.g = c.b = 0; c.a = 255; break;
    case A8: c.r = c.g = c.b = 0; break;
    // Grey is the largest of the three channels, not a weighted average: (10, 200, 30, 40) becomes
    // (200, 200, 200, 255) for L8. StoreColor uses the same rule, so a fall-back pixel holds the
    // same grey as a real L8 one.
    case L8: case L8_SRGB: c.r = c.g = c.b = Max3(c.r, c.g, c.b); c.a = 255; break;
    case L8A8: case L8A8_SRGB: c.r = c.g = c.b = Max3(c.r, c.g, c.b); break;
    default: break;
  }
  return c;
}
// The same cases as the Color version with 1 in place of 255. The two must be changed together, or
// a fall-back pixel would keep different channels depending on which writer stored it.
Vec4 Reduce(Vec4 c, ImageType type) {
  switch (type) {
    case R8G8B8: case R8G8B8_SRGB: case F16_3: case F32_3: case F32_3_SRGB: case B8G8R8: case B8G8R8_SRGB:
      c.w = 1;
      break;
    case R8G8: case F16_2: case F32_2: c.z = 0; c.w = 1; break;
    case R8: case I8: case I16: case I24: case I32: case F16: case F32: c.y = c.z = 0; c.w = 1; break;
    case A8: c.x = c.y = c.z = 0; break;
    case L8: case L8_SRGB: c.x = c.y = c.z = Max3(c.x, c.y, c.z); c.w = 1; break;
    case L8A8: case L8A8_SRGB: c.x = c.y = c.z = Max3(c.x, c.y, c.z); break;
    default: break;
  }
  return c;
}

// Stores by hwType alone and drops the channels that type has no room for. No sRGB conversion
// takes place, so the bytes of an sRGB type are taken as already encoded.
void StoreColor(Byte *p, ImageType hwType, const Color &c) {
  switch (hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; break;
    case R8G8B8: case R8G8B8_SRGB: p[0] = c.r; p[1] = c.g; p[2] = c.b; break;
    case R8G8: p[0] = c.r; p[1] = c.g; break;
    case R8: case I8: p[0] = c.r; break;
    case A8: p[0] = c.a; break;
    case L8: case L8_SRGB: p[0] = Max3(c.r, c.g, c.b); break;
    case L8A8: case L8A8_SRGB: p[0] = Max3(c.r, c.g, c.b); p[1] = c.a; break;
    case R10G10B10A2:
      // Channels are scaled to 10 bits with rounding, and alpha keeps its top 2 bits. 128 becomes
      // (130944 + 127) / 255 = 514, which ImageReadColor shifts back to 128.
      Store<UInt>(p, (UInt(c.r) * 1023 + 127) / 255 | ((UInt(c.g) * 1023 + 127) / 255) << 10 |
                         ((UInt(c.b) * 1023 + 127) / 255) << 20 | UInt(c.a >> 6) << 30);
      break;
    // The byte goes to the top of the integer, where ImageReadColor takes it from, so an 8-bit
    // value survives the round trip unchanged. I24 and I32 do the same.
    case I16: Store<UShort>(p, UShort(c.r << 8)); break;
    case I24: Store24(p, UInt(c.r) << 16); break;
    case I32: Store<UInt>(p, UInt(c.r) << 24); break;
    case F16: StoreHalf(p, c.r * kInv255); break;
    case F32: Store<Flt>(p, c.r * kInv255); break;
    case F16_2: StoreHalf(p, c.r * kInv255); StoreHalf(p + 2, c.g * kInv255); break;
    case F32_2: Store<Flt>(p, c.r * kInv255); Store<Flt>(p + 4, c.g * kInv255); break;
    case F16_3: StoreHalf(p, c.r * kInv255); StoreHalf(p + 2, c.g * kInv255); StoreHalf(p + 4, c.b * kInv255); break;
    case F32_3: case F32_3_SRGB:
      Store<Flt>(p, c.r * kInv255); Store<Flt>(p + 4, c.g * kInv255); Store<Flt>(p + 8, c.b * kInv255);
      break;
    case F16_4:
      StoreHalf(p, c.r * kInv255); StoreHalf(p + 2, c.g * kInv255); StoreHalf(p + 4, c.b * kInv255);
      StoreHalf(p + 6, c.a * kInv255);
      break;
    case F32_4: case F32_4_SRGB: Store<Vec4>(p, c.asVec4()); break;
    // Halving fits 0..255 into the positive signed range 0..127. 255 is stored as 127 and reads
    // back as 255; 128 is stored as 64 and reads back as 129.
    case R8G8B8A8_SIGN: p[0] = c.r >> 1; p[1] = c.g >> 1; p[2] = c.b >> 1; p[3] = c.a >> 1; break;
    case R8G8_SIGN: p[0] = c.r >> 1; p[1] = c.g >> 1; break;
    case R8_SIGN: p[0] = c.r >> 1; break;
    case B8G8R8A8: case B8G8R8A8_SRGB: p[0] = c.b; p[1] = c.g; p[2] = c.r; p[3] = c.a; break;
    case B8G8R8: case B8G8R8_SRGB: p[0] = c.b; p[1] = c.g; p[2] = c.r; break;
    case B5G6R5: Store<UShort>(p, UShort((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3)); break;
    case B5G5R5A1:
      // Colour is cut to its top 5 bits without rounding, and the single alpha bit is set from 128
      // up.
      Store<UShort>(p, UShort((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3 | (c.a >= 128 ? 0x8000 : 0)));
      break;
    case B4G4R4A4: Store<UShort>(p, UShort((c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | c.b >> 4)); break;
    default: break;
  }
}

// The given values of a float writer: stored as they are, in linear light, or sRGB-encoded.
enum Space { RAW, LINEAR, GAMMA };

// A colour channel into an 8-bit type of the given encoding.
template <Space S> Byte ChannelByte(Flt v, Bool srgb) {
  if (S == LINEAR && srgb) return LinearToSRGBByte(v);
  if (S == GAMMA && !srgb) return GammaToLinearByte(v);
  return FltToByteRounded(v);
}
// The colour channels of a wider type of the given encoding (alpha kept).
template <Space S> Vec4 WideValues(const Vec4 &c, Bool srgb) {
  if (S == LINEAR && srgb) return LinearToGamma(c);
  if (S == GAMMA && !srgb) return GammaToLinear(c);
  return c;
}

// The float counterpart of StoreColor. Colour channels go through ChannelByte or WideValues to
// match the destination's encoding, while alpha is stored without conversion.
template <Space S> void StoreVec4(Byte *p, ImageType hwType, const Vec4 &c) {
  switch (hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: {
      Bool s = hwType == R8G8B8A8_SRGB;
      p[0] = ChannelByte<S>(c.x, s); p[1] = ChannelByte<S>(c.y, s); p[2] = ChannelByte<S>(c.z, s);
      p[3] = FltToByteRounded(c.w);
      break;
    }
    case R8G8B8: case R8G8B8_SRGB: {
      Bool s = hwType == R8G8B8_SRGB;
      p[0] = ChannelByte<S>(c.x, s); p[1] = ChannelByte<S>(c.y, s); p[2] = ChannelByte<S>(c.z, s);
      break;
    }
    // Types without an sRGB variant pass false, so linear values are stored directly and GAMMA
    // values are decoded.
    case R8G8: p[0] = ChannelByte<S>(c.x, false); p[1] = ChannelByte<S>(c.y, false); break;
    case R8: case I8: p[0] = ChannelByte<S>(c.x, false); break;
    case A8: p[0] = FltToByteRounded(c.w); break;
    case L8: case L8_SRGB: p[0] = ChannelByte<S>(Max3(c.x, c.y, c.z), hwType == L8_SRGB); break;
    case L8A8: case L8A8_SRGB:
      p[0] = ChannelByte<S>(Max3(c.x, c.y, c.z), hwType == L8A8_SRGB);
      p[1] = FltToByteRounded(c.w);
      break;
    case B8G8R8A8: case B8G8R8A8_SRGB: {
      Bool s = hwType == B8G8R8A8_SRGB;
      p[0] = ChannelByte<S>(c.z, s); p[1] = ChannelByte<S>(c.y, s); p[2] = ChannelByte<S>(c.x, s);
      p[3] = FltToByteRounded(c.w);
      break;
    }
    case B8G8R8: case B8G8R8_SRGB: {
      Bool s = hwType == B8G8R8_SRGB;
      p[0] = ChannelByte<S>(c.z, s); p[1] = ChannelByte<S>(c.y, s); p[2] = ChannelByte<S>(c.x, s);
      break;
    }
    case R10G10B10A2: {
      // Converting comes before packing, because FltToBits10 clamps and rounds and the lost
      // precision could not be regained afterwards.
      Vec4 v = WideValues<S>(c, false);
      Store<UInt>(p, FltToBits10(v.x) | FltToBits10(v.y) << 10 | FltToBits10(v.z) << 20 | FltToBits2(v.w) << 30);
      break;
    }
    case I16: Store<UShort>(p, UShort(ToI16(WideValues<S>(c, false).x))); break;
    case I24: Store24(p, ToI24(WideValues<S>(c, false).x)); break;
    case I32: Store<UInt>(p, ToI32(WideValues<S>(c, false).x)); break;
    case F16: case F16_2: case F16_3: case F16_4: {
      Vec4 v = WideValues<S>(c, false);
      StoreHalf(p, v.x);
      // Leaving after the last channel the type has matters: a further store would overwrite the
      // start of the next pixel, or run past the row's end at the last one. F16_3 therefore ends
      // at byte 5 and only F16_4 writes bytes 6 and 7.
      if (hwType == F16) break;
      StoreHalf(p + 2, v.y);
      if (hwType == F16_2) break;
      StoreHalf(p + 4, v.z);
      if (hwType == F16_4) StoreHalf(p + 6, v.w);
      break;
    }
    case F32: case F32_2: case F32_3: case F32_4: case F32_3_SRGB: case F32_4_SRGB: {
      // Only the F32 types with three or four channels have sRGB variants, so these two names
      // decide whether the destination counts as encoded.
      Vec4 v = WideValues<S>(c, hwType == F32_3_SRGB || hwType == F32_4_SRGB);
      Store<Flt>(p, v.x);
      if (hwType == F32) break;
      Store<Flt>(p + 4, v.y);
      if (hwType == F32_2) break;
      Store<Flt>(p + 8, v.z);
      if (hwType == F32_4 || hwType == F32_4_SRGB) Store<Flt>(p + 12, v.w);
      break;
    }
    case R8G8B8A8_SIGN: case R8G8_SIGN: case R8_SIGN:
      if (S == GAMMA) break;  // signed values have no encoding to decode from
      // The cast to Byte keeps the bit pattern of the signed value: -1 gives -128, stored as 0x80,
      // which the readers cast back to SByte.
      p[0] = Byte(SByteFromFlt(c.x));
      if (hwType == R8_SIGN) break;
      p[1] = Byte(SByteFromFlt(c.y));
      if (hwType == R8G8_SIGN) break;
      p[2] = Byte(SByteFromFlt(c.z));
      p[3] = Byte(SByteFromFlt(c.w));
      break;
    default: break;
  }
}
}  // namespace

void ImageWriteColor(Byte *pixel, ImageType type, ImageType hwType, const Color &c) {
  // Reduce runs only for a fall-back; when the types are equal, StoreColor itself leaves out what
  // the type cannot hold.
  StoreColor(pixel, hwType, type != hwType ? Reduce(c, type) : c);
}
void ImageWriteColorF(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c) {
  StoreVec4<RAW>(pixel, hwType, type != hwType ? Reduce(c, type) : c);
}
void ImageWriteColorL(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c) {
  // Reducing comes before encoding, so the grey of an L8 fall-back is the largest of the linear
  // values, just as StoreVec4 picks it for a real L8 pixel.
  StoreVec4<LINEAR>(pixel, hwType, type != hwType ? Reduce(c, type) : c);
}
void ImageWriteColorS(Byte *pixel, ImageType type, ImageType hwType, const Vec4 &c) {
  StoreVec4<GAMMA>(pixel, hwType, type != hwType ? Reduce(c, type) : c);
}

// Works from hwType alone, with no Reduce step. RGB and BGR orders can share a case because the
// same value goes into all three colour bytes.
void ImageWriteValue(Byte *p, ImageType hwType, Flt x) {
  switch (hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: case B8G8R8A8: case B8G8R8A8_SRGB:
      p[0] = p[1] = p[2] = FltToByteRounded(x);
      p[3] = 255;
      break;
    case R8G8B8: case R8G8B8_SRGB: case B8G8R8: case B8G8R8_SRGB: p[0] = p[1] = p[2] = FltToByteRounded(x); break;
    case R8G8: p[0] = p[1] = FltToByteRounded(x); break;
    case R8: case A8: case L8: case L8_SRGB: case I8: p[0] = FltToByteRounded(x); break;
    case R10G10B10A2: {
      UInt v = FltToBits10(x);
      // The 10-bit value is repeated at bits 0, 10 and 20, and 3 in the top two bits makes alpha
      // full. 0.5 stores 512 in each colour channel.
      Store<UInt>(p, v | v << 10 | v << 20 | 3u << 30);
      break;
    }
    case I16: Store<UShort>(p, UShort(ToI16(x))); break;
    case I24: Store24(p, ToI24(x)); break;
    case I32: Store<UInt>(p, ToI32(x)); break;
    case F16: case F16_2: case F16_3: case F16_4: {
      // The half is converted once and its bits repeated every 2 bytes, for as many channels as
      // the ImageTypes table gives.
      UShort h = Half::FromFlt(x);
      Int n = ImageTypes[hwType].channels;
      for (Int i = 0; i < n; ++i) Store<UShort>(p + 2 * i, h);
      break;
    }
    case F32: case F32_2: case F32_3: case F32_4: case F32_3_SRGB: case F32_4_SRGB: {
      Int n = ImageTypes[hwType].channels;
      for (Int i = 0; i < n; ++i) Store<Flt>(p + 4 * i, x);
      break;
    }
    case R8G8B8A8_SIGN: p[0] = p[1] = p[2] = Byte(SByteFromFlt(x)); p[3] = 127; break;
    case R8G8_SIGN: p[0] = p[1] = Byte(SByteFromFlt(x)); break;
    case R8_SIGN: p[0] = Byte(SByteFromFlt(x)); break;
    default: break;
  }
}

// Image-level accessors ---------------------------------------------------------------------------
namespace {
// The gate for the accessors below: false when no level is locked into data. Negative coordinates
// become huge as UInt and fail the same test as those past the end; the limits are those of the
// locked level, not of the whole image.
Bool Inside(const Image &image, Int x, Int y, Int z) {
  return image.data && UInt(x) < UInt(image.lockSize.x) && UInt(y) < UInt(image.lockSize.y) &&
         UInt(z) < UInt(image.lockSize.z);
}
// Handles pixels of 1 to 4 bytes. Wider ones, such as the 8 bytes of F16_4, do not fit in a UInt
// and give 0, and StoreRaw leaves them untouched.
UInt LoadRaw(const Byte *p, Int bytes) {
  switch (bytes) {
    case 1: return p[0];
    case 2: return Load<UShort>(p);
    case 3: return Load24(p);
    case 4: return Load<UInt>(p);
    default: return 0;
  }
}
void StoreRaw(Byte *p, Int bytes, UInt v) {
  switch (bytes) {
    case 1: p[0] = Byte(v); break;
    case 2: Store<UShort>(p, UShort(v)); break;
    case 3: Store24(p, v); break;
    case 4: Store<UInt>(p, v); break;
    default: break;
  }
}
}  // namespace

Color Image::colorCompressed(Int x, Int y) const {
  // The type is checked against the table's length before indexing, and a null entry means there
  // is no decoder for it.
  ImageTexelDecoder decode = hwType < IMAGE_TYPE_NUM ? ImageTexelDecoders[hwType] : nullptr;
  if (!decode || !Inside(*this, x, y, 0)) return Color();
  // pitch steps over a row of blocks, so y is divided by 4 before it is applied, and the low two
  // bits of x and y pick the texel inside the block. ImageBlockBytes gives the step between
  // blocks, which depends on the type.
  return decode(data + Long(y >> 2) * pitch + Long(x >> 2) * ImageBlockBytes(hwType), x & 3, y & 3);
}

Color Image::colorCompressed3D(Int x, Int y, Int z) const {
  ImageTexelDecoder decode = hwType < IMAGE_TYPE_NUM ? ImageTexelDecoders[hwType] : nullptr;
  if (!decode || !Inside(*this, x, y, z)) return Color();
  // Slices are compressed separately: z is not divided by 4 but steps whole slices of slicePitch
  // bytes.
  return decode(data + Long(z) * slicePitch + Long(y >> 2) * pitch + Long(x >> 2) * ImageBlockBytes(hwType), x & 3,
                y & 3);
}

Color Image::color(Int x, Int y) const {
  if (!Inside(*this, x, y, 0)) return Color();
  return ImageReadColor(ImagePixelAddress(*this, x, y), *this, true, x, y, 0);
}
Image &Image::color(Int x, Int y, const Color &c) {
  // A texel of a block cannot be changed without encoding the block again, so writes to compressed
  // images are ignored, as are those outside the level. The image is returned either way to allow
  // chained calls.
  if (Inside(*this, x, y, 0) && !ImageTypeCompressed(hwType))
    ImageWriteColor(ImagePixelAddress(*this, x, y), type, hwType, c);
  return *this;
}
UInt Image::pixel(Int x, Int y) const { return pixel3D(x, y, 0); }
Image &Image::pixel(Int x, Int y, UInt v) { return pixel3D(x, y, 0, v); }
Flt Image::value(Int x, Int y) const {
  if (!Inside(*this, x, y, 0)) return 0;
  // Passing true for is2D makes the compressed path use the 2D lookup, which ignores z.
  return ImageReadValue(ImagePixelAddress(*this, x, y), *this, true, x, y, 0);
}

Image &Image::color3D(Int x, Int y, Int z, const Color &c) {
  if (Inside(*this, x, y, z) && !ImageTypeCompressed(hwType))
    ImageWriteColor(ImagePixelAddress(*this, x, y, z), type, hwType, c);
  return *this;
}
Vec4 Image::colorF3D(Int x, Int y, Int z) const {
  if (!Inside(*this, x, y, z)) return Vec4();
  return ImageReadColorF(ImagePixelAddress(*this, x, y, z), *this, false, x, y, z);
}
Image &Image::colorF3D(Int x, Int y, Int z, const Vec4 &c) {
  if (Inside(*this, x, y, z) && !ImageTypeCompressed(hwType))
    ImageWriteColorF(ImagePixelAddress(*this, x, y, z), type, hwType, c);
  return *this;
}
Image &Image::colorL3D(Int x, Int y, Int z, const Vec4 &c) {
  // The values are taken as linear light, so an sRGB hwType gets them encoded; colorF3D stores the
  // same numbers without conversion.
  if (Inside(*this, x, y, z) && !ImageTypeCompressed(hwType))
    ImageWriteColorL(ImagePixelAddress(*this, x, y, z), type, hwType, c);
  return *this;
}
UInt Image::pixel3D(Int x, Int y, Int z) const {
  if (!Inside(*this, x, y, z) || ImageTypeCompressed(hwType)) return 0;
  // These are the raw stored bits in the layout of hwType, with no scaling or channel order
  // applied, so the same colour gives different numbers in R8G8B8A8 and B8G8R8A8.
  return LoadRaw(ImagePixelAddress(*this, x, y, z), bytePP);
}
Image &Image::pixel3D(Int x, Int y, Int z, UInt v) {
  if (Inside(*this, x, y, z) && !ImageTypeCompressed(hwType)) StoreRaw(ImagePixelAddress(*this, x, y, z), bytePP, v);
  return *this;
}
Flt Image::pixelF3D(Int x, Int y, Int z) const {
  if (!Inside(*this, x, y, z)) return 0;
  return ImageReadValue(ImagePixelAddress(*this, x, y, z), *this, false, x, y, z);
}
Image &Image::pixelF3D(Int x, Int y, Int z, Flt v) {
  // Writing spreads v over the colour channels, whereas the getter returns only the first one.
  // Types that ImageWriteValue has no case for keep their bytes.
  if (Inside(*this, x, y, z) && !ImageTypeCompressed(hwType)) ImageWriteValue(ImagePixelAddress(*this, x, y, z), hwType, v);
  return *this;
}
}  // namespace Ko
