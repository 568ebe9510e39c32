#pragma once
// Vectors as text: components separated by commas ("1.5, 2, -3"), each read as any number may
// be written (signs, "0x" and "0b" prefixes, fractions, exponents). The text forms of the
// vectors (asText) are built here as well.
#include "engine/core/string.h"
#include "engine/math/half.h"
#include "engine/math/vec_int.h"

namespace Ko {
// Tab, line feed, carriage return, space, no-break space and (16-bit only) ideographic space.
inline Bool WhiteChar(Char c) { return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0 || c == 0x3000; }
inline Bool WhiteChar(Char8 c) {
  Byte b = Byte(c);
  return b == 0x09 || b == 0x0A || b == 0x0D || b == 0x20 || b == 0xA0;
}
// The first character that is not white; null for null.
const Char *SkipWhiteChars(const Char *text);
const Char8 *SkipWhiteChars(const Char8 *text);
// Past the white characters and one ','; null when no comma follows (or for null).
const Char *SkipComma(const Char *text);
const Char8 *SkipComma(const Char8 *text);

// Readers, x first. A missing component, and every one after a missing comma, is 0; text after
// the last component is ignored. Integer components round reals half away from zero; the byte
// and 16-bit readers keep the low bits.
Vec2 &ParseVec2(Vec2 &v, const Char *text);
Vec &ParseVec(Vec &v, const Char *text);
Vec4 &ParseVec4(Vec4 &v, const Char *text);
VecD2 &ParseVecD2(VecD2 &v, const Char *text);
VecD2 &ParseVecD2(VecD2 &v, const Char8 *text);
VecD &ParseVecD(VecD &v, const Char *text);
VecD4 &ParseVecD4(VecD4 &v, const Char *text);
VecI2 &ParseVecI2(VecI2 &v, const Char *text);
VecI &ParseVecI(VecI &v, const Char *text);
VecI4 &ParseVecI4(VecI4 &v, const Char *text);
VecB2 &ParseByte2(VecB2 &v, const Char *text);
VecSB2 &ParseByte2(VecSB2 &v, const Char *text);
VecB &ParseByte3(VecB &v, const Char *text);
VecSB &ParseByte3(VecSB &v, const Char *text);
VecB4 &ParseByte4(VecB4 &v, const Char *text);
VecSB4 &ParseByte4(VecSB4 &v, const Char *text);
VecUS2 &ParseUShort2(VecUS2 &v, const Char *text);
VecUS &ParseUShort3(VecUS &v, const Char *text);

// Four bytes into any record of byte fields r, g, b, a (colours).
template <typename C>
  requires requires(C c) { c.r; c.g; c.b; c.a; }
C &ParseByte4(C &c, const Char *text) {
  VecB4 b;
  ParseByte4(b, text);
  c.r = b.x;
  c.g = b.y;
  c.b = b.z;
  c.a = b.w;
  return c;
}

// Appending vectors to strings: reals with 3 decimals, integers as decimals, ", " between.
String &operator+=(String &s, const Vec2 &v);
String &operator+=(String &s, const Vec &v);
String &operator+=(String &s, const Vec4 &v);
String &operator+=(String &s, const VecI2 &v);
String &operator+=(String &s, const VecI &v);
String &operator+=(String &s, const VecI4 &v);
String operator+(const String &s, const VecI2 &v);
inline String operator+(String &&s, const VecI2 &v) { return static_cast<String &&>(s += v); }
}  // namespace Ko
