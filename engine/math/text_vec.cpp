/*
 * Turns comma-separated text into vectors and vectors back into text. The Parse functions run
 * through ReadValues, which fills a small CalcValue array from left to right; each reader then
 * converts that array to its own component type and overwrites the whole target. For writing,
 * asText copies the components into a plain array that RealsText or IntsText joins with ", ",
 * while the += operators append piece by piece to the caller's string.
 */
#include "engine/math/text_vec.h"

#include <climits>

#include "engine/core/calc.h"
#include "engine/core/number_text.h"

namespace Ko {
namespace {
template <typename C> const C *SkipWhite(const C *t) {
  // Null passes straight through, so a failed step can be chained; the loop ends at the
  // terminating 0 because WhiteChar does not count it as white.
  if (!t) return nullptr;
  while (WhiteChar(*t)) ++t;
  return t;
}
template <typename C> const C *SkipCommaText(const C *t) {
  t = SkipWhite(t);
  // Null doubles as the "no comma" answer. For " , 2" the result points at " 2": white after the
  // comma is left for the reader of the next value.
  return t && *t == ',' ? t + 1 : nullptr;
}

// Reads n comma-separated values; from a missing comma on every value is none.
template <typename C> void ReadValues(const C *t, CalcValue *values, Int n) {
  for (Int i = 0; i < n; ++i) {
    // Once t is null it stays null, since SkipCommaText returns null for null. With n = 3, "1, 2"
    // reads 1, passes the comma, reads 2, finds no second comma and marks values[2] as none.
    if (i) t = SkipCommaText(t);
    if (t) t = ParseValue(t, values[i], true);
    else values[i].setNone();
  }
}

// The text forms.
constexpr Int FltDecimals = 3, DblDecimals = 9, HalfDecimals = 2;

void AppendReal(String &s, Dbl x, Int decimals) {
  char buffer[NumberTextBuffer];
  s += FormatReal(x, buffer, decimals);
}
void AppendInt(String &s, Long x) {
  char buffer[NumberTextBuffer];
  s += static_cast<const Char8 *>(FormatLong(x, buffer));
}
template <typename T> String RealsText(const T *c, Int n, Int decimals, Int fallback) {
  // INT_MAX is a sentinel, not a real count: Vec::asText() arrives here with it and gets 3, while
  // an explicit 0 stays 0.
  if (decimals == DefaultDecimals) decimals = fallback;
  String s;
  for (Int i = 0; i < n; ++i) {
    if (i) s += ", ";
    AppendReal(s, Dbl(c[i]), decimals);
  }
  return s;
}
template <typename T> String IntsText(const T *c, Int n) {
  String s;
  for (Int i = 0; i < n; ++i) {
    if (i) s += ", ";
    // Widening to Long makes byte components come out as numbers rather than as characters.
    AppendInt(s, Long(c[i]));
  }
  return s;
}
}  // namespace

const Char *SkipWhiteChars(const Char *text) { return SkipWhite(text); }
const Char8 *SkipWhiteChars(const Char8 *text) { return SkipWhite(text); }
const Char *SkipComma(const Char *text) { return SkipCommaText(text); }
const Char8 *SkipComma(const Char8 *text) { return SkipCommaText(text); }

Vec2 &ParseVec2(Vec2 &v, const Char *text) {
  CalcValue c[2];
  // Both components of v are replaced: "5" gives (5, 0), whatever v held before.
  ReadValues(text, c, 2);
  v = Vec2(c[0].asFlt(), c[1].asFlt());
  return v;
}
Vec &ParseVec(Vec &v, const Char *text) {
  CalcValue c[3];
  ReadValues(text, c, 3);
  v = Vec(c[0].asFlt(), c[1].asFlt(), c[2].asFlt());
  return v;
}
Vec4 &ParseVec4(Vec4 &v, const Char *text) {
  CalcValue c[4];
  ReadValues(text, c, 4);
  v = Vec4(c[0].asFlt(), c[1].asFlt(), c[2].asFlt(), c[3].asFlt());
  return v;
}
VecD2 &ParseVecD2(VecD2 &v, const Char *text) {
  CalcValue c[2];
  ReadValues(text, c, 2);
  v = VecD2(c[0].asDbl(), c[1].asDbl());
  return v;
}
VecD2 &ParseVecD2(VecD2 &v, const Char8 *text) {
  CalcValue c[2];
  ReadValues(text, c, 2);
  v = VecD2(c[0].asDbl(), c[1].asDbl());
  return v;
}
VecD &ParseVecD(VecD &v, const Char *text) {
  CalcValue c[3];
  ReadValues(text, c, 3);
  v = VecD(c[0].asDbl(), c[1].asDbl(), c[2].asDbl());
  return v;
}
VecD4 &ParseVecD4(VecD4 &v, const Char *text) {
  CalcValue c[4];
  ReadValues(text, c, 4);
  v = VecD4(c[0].asDbl(), c[1].asDbl(), c[2].asDbl(), c[3].asDbl());
  return v;
}
VecI2 &ParseVecI2(VecI2 &v, const Char *text) {
  CalcValue c[2];
  ReadValues(text, c, 2);
  v = VecI2(c[0].asInt(), c[1].asInt());
  return v;
}
VecI &ParseVecI(VecI &v, const Char *text) {
  CalcValue c[3];
  ReadValues(text, c, 3);
  v = VecI(c[0].asInt(), c[1].asInt(), c[2].asInt());
  return v;
}
VecI4 &ParseVecI4(VecI4 &v, const Char *text) {
  CalcValue c[4];
  ReadValues(text, c, 4);
  v = VecI4(c[0].asInt(), c[1].asInt(), c[2].asInt(), c[3].asInt());
  return v;
}

namespace {
template <typename T> T Low(const CalcValue &c) { return T(c.asInt()); }  // modular: keeps the low bits
// Each value passes through Int before Low cuts it: 300 becomes 44 in a Byte and 200 becomes -56
// in an SByte, with no clamping to the range.
template <typename T> VecN2<T> &Read2(VecN2<T> &v, const Char *text) {
  CalcValue c[2];
  ReadValues(text, c, 2);
  v = VecN2<T>(Low<T>(c[0]), Low<T>(c[1]));
  return v;
}
template <typename T> VecN3<T> &Read3(VecN3<T> &v, const Char *text) {
  CalcValue c[3];
  ReadValues(text, c, 3);
  v = VecN3<T>(Low<T>(c[0]), Low<T>(c[1]), Low<T>(c[2]));
  return v;
}
template <typename T> VecN4<T> &Read4(VecN4<T> &v, const Char *text) {
  CalcValue c[4];
  ReadValues(text, c, 4);
  v = VecN4<T>(Low<T>(c[0]), Low<T>(c[1]), Low<T>(c[2]), Low<T>(c[3]));
  return v;
}
}  // namespace

// T comes from the vector argument, so the signed and unsigned overloads share one reader.
VecB2 &ParseByte2(VecB2 &v, const Char *text) { return Read2(v, text); }
VecSB2 &ParseByte2(VecSB2 &v, const Char *text) { return Read2(v, text); }
VecB &ParseByte3(VecB &v, const Char *text) { return Read3(v, text); }
VecSB &ParseByte3(VecSB &v, const Char *text) { return Read3(v, text); }
VecB4 &ParseByte4(VecB4 &v, const Char *text) { return Read4(v, text); }
VecSB4 &ParseByte4(VecSB4 &v, const Char *text) { return Read4(v, text); }
VecUS2 &ParseUShort2(VecUS2 &v, const Char *text) { return Read2(v, text); }
VecUS &ParseUShort3(VecUS &v, const Char *text) { return Read3(v, text); }

// Text forms of the vectors.
String Vec2::asText(Int decimals) const {
  const Flt c[] = {x, y};
  return RealsText(c, 2, decimals, FltDecimals);
}
String Vec::asText(Int decimals) const {
  const Flt c[] = {x, y, z};
  return RealsText(c, 3, decimals, FltDecimals);
}
String Vec4::asText(Int decimals) const {
  const Flt c[] = {x, y, z, w};
  return RealsText(c, 4, decimals, FltDecimals);
}
String VecD2::asText(Int decimals) const {
  const Dbl c[] = {x, y};
  return RealsText(c, 2, decimals, DblDecimals);
}
String VecD::asText(Int decimals) const {
  const Dbl c[] = {x, y, z};
  return RealsText(c, 3, decimals, DblDecimals);
}
String VecD4::asText(Int decimals) const {
  const Dbl c[] = {x, y, z, w};
  return RealsText(c, 4, decimals, DblDecimals);
}
String VecH2::asText(Int decimals) const {
  // The half components are converted to Flt here, which lets RealsText treat them like floats.
  const Flt c[] = {x, y};
  return RealsText(c, 2, decimals, HalfDecimals);
}
String VecH::asText(Int decimals) const {
  const Flt c[] = {x, y, z};
  return RealsText(c, 3, decimals, HalfDecimals);
}
String VecH4::asText(Int decimals) const {
  const Flt c[] = {x, y, z, w};
  return RealsText(c, 4, decimals, HalfDecimals);
}
String VecI2::asText() const {
  const Int c[] = {x, y};
  return IntsText(c, 2);
}
String VecI::asText() const {
  const Int c[] = {x, y, z};
  return IntsText(c, 3);
}
String VecI4::asText() const {
  const Int c[] = {x, y, z, w};
  return IntsText(c, 4);
}
template <typename T> String VecN2<T>::asText() const {
  const T c[] = {x, y};
  return IntsText(c, 2);
}
template <typename T> String VecN3<T>::asText() const {
  const T c[] = {x, y, z};
  return IntsText(c, 3);
}
template <typename T> String VecN4<T>::asText() const {
  const T c[] = {x, y, z, w};
  return IntsText(c, 4);
}
// The asText bodies of these templates live in this source, so other sources can link only against
// the types instantiated here; a new component type needs its own line.
template struct VecN2<Byte>;
template struct VecN3<Byte>;
template struct VecN4<Byte>;
template struct VecN2<SByte>;
template struct VecN3<SByte>;
template struct VecN4<SByte>;
template struct VecN2<UShort>;
template struct VecN3<UShort>;

String &operator+=(String &s, const Vec2 &v) {
  // Appends in place, without a temporary String, and with the fixed count of 3 that asText() uses
  // by default.
  AppendReal(s, v.x, FltDecimals);
  s += ", ";
  AppendReal(s, v.y, FltDecimals);
  return s;
}
String &operator+=(String &s, const Vec &v) {
  const Flt c[] = {v.x, v.y, v.z};
  for (Int i = 0; i < 3; ++i) {
    if (i) s += ", ";
    AppendReal(s, c[i], FltDecimals);
  }
  return s;
}
String &operator+=(String &s, const Vec4 &v) {
  const Flt c[] = {v.x, v.y, v.z, v.w};
  for (Int i = 0; i < 4; ++i) {
    if (i) s += ", ";
    AppendReal(s, c[i], FltDecimals);
  }
  return s;
}
String &operator+=(String &s, const VecI2 &v) {
  AppendInt(s, v.x);
  s += ", ";
  AppendInt(s, v.y);
  return s;
}
String &operator+=(String &s, const VecI &v) {
  const Int c[] = {v.x, v.y, v.z};
  for (Int i = 0; i < 3; ++i) {
    if (i) s += ", ";
    AppendInt(s, c[i]);
  }
  return s;
}
String &operator+=(String &s, const VecI4 &v) {
  const Int c[] = {v.x, v.y, v.z, v.w};
  for (Int i = 0; i < 4; ++i) {
    if (i) s += ", ";
    AppendInt(s, c[i]);
  }
  return s;
}

String operator+(const String &s, const VecI2 &v) {
  // Reserved for the result as every concatenation is: 24 characters for the vector, 1.5 times
  // the whole, at least 16.
  Long need = Long(s.length()) + 24 + 1, cap = need + need / 2;
  // The 24 covers two Ints of up to 11 characters ("-2147483648") and the ", ". For an s of 10
  // characters need is 35 and cap 52; when the extra half would pass INT_MAX, just the needed size
  // is asked for.
  if (cap > INT_MAX) cap = need;
  if (cap < 16) cap = 16;
  String r;
  // A size beyond INT_MAX is not requested at all, because the cast to Int could not hold it.
  if (cap <= INT_MAX) r.setCapacity(Int(cap));
  r += s;
  r += v;
  return r;
}
}  // namespace Ko
