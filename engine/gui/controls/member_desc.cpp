/*
 * Reads, compares and writes one member of a record, found by its byte offset and interpreted by
 * its type and size together. The text and value reads try textFunc first, the writes try setFunc
 * first, and compare tries compareFunc and then textFunc; these functions get the whole record,
 * not the member. Numeric members go through LayoutOf, which reduces them to a component type and
 * a count that the shared read, write and compare helpers loop over. A null record reads as zero
 * or empty, compares as equal and is ignored by writes. A size that does not suit the type is
 * treated in the same quiet way, so no bytes are touched under a wrong description.
 */
#include "engine/gui/controls/member_desc.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "engine/app/keyboard.h"
#include "engine/core/chars.h"
#include "engine/core/datetime.h"
#include "engine/core/number_text.h"
#include "engine/core/shared.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_pixel.h"
#include "engine/math/half.h"
#include "engine/math/text_vec.h"

namespace Ko {
namespace {
// The storage of the numeric members: up to four components of one type.
enum Comp : Byte { C_NONE, C_I8, C_U8, C_I16, C_U16, C_I32, C_U32, C_I64, C_U64, C_HALF, C_F32, C_F64 };
// The storage form of a numeric member: count components of one type, packed without gaps. A count
// of 0 marks a type and size with no numeric form and turns the component loops into no-ops.
struct Layout {
  Comp comp = C_NONE;
  Int count = 0;
};

// One type comes in several widths, told apart by size alone: a MEMBER_VEC3 of 6 bytes is three
// halves, of 12 bytes three floats and of 24 bytes three doubles. Any other size gives the empty
// Layout.
Layout LayoutOf(Byte type, UInt size) {
  auto real = [&](UInt unit) -> Layout {
    if (size == unit * 2) return {C_HALF, Int(unit)};
    if (size == unit * 4) return {C_F32, Int(unit)};
    if (size == unit * 8) return {C_F64, Int(unit)};
    return {};
  };
  switch (type) {
    case MEMBER_BOOL: return size == 1 ? Layout{C_U8, 1} : Layout{};
    case MEMBER_INT:
      switch (size) {
        case 1: return {C_I8, 1};
        case 2: return {C_I16, 1};
        case 4: return {C_I32, 1};
        case 8: return {C_I64, 1};
      }
      return {};
    case MEMBER_UINT:
      switch (size) {
        case 1: return {C_U8, 1};
        case 2: return {C_U16, 1};
        case 4: return {C_U32, 1};
        case 8: return {C_U64, 1};
      }
      return {};
    case MEMBER_REAL: return real(1);
    case MEMBER_POINTER: return size == 8 ? Layout{C_U64, 1} : Layout{};
    case MEMBER_VEC2: return real(2);
    case MEMBER_VEC3: return real(3);
    case MEMBER_VEC4: return real(4);
    case MEMBER_INT_VEC2: case MEMBER_INT_VEC3: case MEMBER_INT_VEC4: {
      // The count comes from the enumerator, so the INT_VEC values must stay consecutive:
      // MEMBER_INT_VEC3 gives 1 + 2 = 3. The UINT_VEC pair below relies on the same.
      UInt n = type - MEMBER_INT_VEC2 + 2;
      if (size == n) return {C_I8, Int(n)};
      if (size == n * 4) return {C_I32, Int(n)};
      return {};
    }
    case MEMBER_UINT_VEC2: case MEMBER_UINT_VEC3: {
      UInt n = type - MEMBER_UINT_VEC2 + 2;
      if (size == n) return {C_U8, Int(n)};
      if (size == n * 2) return {C_U16, Int(n)};
      return {};
    }
    case MEMBER_BYTE_VEC4: return size == 4 ? Layout{C_U8, 4} : Layout{};
    case MEMBER_COLOR:
      switch (size) {
        case 3: return {C_U8, 3};
        case 4: return {C_U8, 4};
        case 6: return {C_HALF, 3};
        case 8: return {C_HALF, 4};
        case 12: return {C_F32, 3};
        case 16: return {C_F32, 4};
        case 24: return {C_F64, 3};
        case 32: return {C_F64, 4};
      }
      return {};
  }
  return {};
}

Int CompSize(Comp c) {
  switch (c) {
    case C_I8: case C_U8: return 1;
    case C_I16: case C_U16: case C_HALF: return 2;
    case C_I32: case C_U32: case C_F32: return 4;
    case C_I64: case C_U64: case C_F64: return 8;
    default: return 0;
  }
}
Bool IsReal(Comp c) { return c == C_HALF || c == C_F32 || c == C_F64; }

// Copies through memcpy because bytes at an arbitrary offset need not be aligned for T, and
// reading them through a cast pointer would break the aliasing rules.
template <typename T> T Load(const Byte *p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <typename T> void Store(Byte *p, T v) { std::memcpy(p, &v, sizeof(T)); }

// Widens a component to a double. 64-bit integers beyond 2^53 can lose their low bits here, so
// integer text and comparisons use ReadL or an unsigned load instead.
Dbl ReadD(const Byte *p, Comp c) {
  switch (c) {
    case C_I8: return Load<SByte>(p);
    case C_U8: return Load<Byte>(p);
    case C_I16: return Load<Short>(p);
    case C_U16: return Load<UShort>(p);
    case C_I32: return Load<Int>(p);
    case C_U32: return Load<UInt>(p);
    case C_I64: return Dbl(Load<Long>(p));
    case C_U64: return Dbl(Load<ULong>(p));
    case C_HALF: return Flt(Load<Half>(p));
    case C_F32: return Load<Flt>(p);
    case C_F64: return Load<Dbl>(p);
    default: return 0;
  }
}
// Reads integer components exactly; real ones give 0. A C_U64 keeps its bits, so values from 2^63
// up come out negative, and callers that need its order or text load it as unsigned.
Long ReadL(const Byte *p, Comp c) {
  switch (c) {
    case C_I8: return Load<SByte>(p);
    case C_U8: return Load<Byte>(p);
    case C_I16: return Load<Short>(p);
    case C_U16: return Load<UShort>(p);
    case C_I32: return Load<Int>(p);
    case C_U32: return Load<UInt>(p);
    case C_I64: return Load<Long>(p);
    case C_U64: return Long(Load<ULong>(p));
    default: return 0;
  }
}
// Any bit of the component set (the sign of a zero real ignored).
Bool NonZero(const Byte *p, Comp c) { return IsReal(c) ? ReadD(p, c) != 0 : ReadL(p, c) != 0; }

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The limits lie just inside the
// range of Long, about 9.223e18, because converting a double outside that range is undefined; NaN
// and infinities give 0.
Long RoundAway(Dbl v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 9.2e18) return LLONG_MAX;
  if (v <= -9.2e18) return LLONG_MIN;
  return Long(std::round(v));
}

// Integer targets take the low bits without clamping: 300 into a one-byte component leaves 300 -
// 256 = 44. Signed and unsigned components of a width share one store, as the bits are the same.
void WriteInteger(Byte *p, Comp c, Long v) {
  switch (c) {
    case C_I8: case C_U8: Store<Byte>(p, Byte(v)); break;
    case C_I16: case C_U16: Store<UShort>(p, UShort(v)); break;
    case C_I32: case C_U32: Store<UInt>(p, UInt(v)); break;
    case C_I64: case C_U64: Store<ULong>(p, ULong(v)); break;
    case C_HALF: Store<Half>(p, Half(Flt(v))); break;
    case C_F32: Store<Flt>(p, Flt(v)); break;
    case C_F64: Store<Dbl>(p, Dbl(v)); break;
    default: break;
  }
}
void WriteReal(Byte *p, Comp c, Dbl v) {
  switch (c) {
    case C_HALF: Store<Half>(p, Half(Flt(v))); break;
    case C_F32: Store<Flt>(p, Flt(v)); break;
    case C_F64: Store<Dbl>(p, v); break;
    default: WriteInteger(p, c, RoundAway(v)); break;
  }
}

Int DefaultPrecision(Comp c) { return c == C_HALF ? 2 : c == C_F32 ? 3 : 9; }

void AppendComp(String &s, const Byte *p, Comp c, Int precision) {
  char buffer[NumberTextBuffer];
  if (IsReal(c)) {
    // INT_MAX means that the caller gave no precision; the default is then 2 for halves, 3 for
    // floats and 9 for doubles.
    s += FormatReal(ReadD(p, c), buffer, precision == INT_MAX ? DefaultPrecision(c) : precision);
  } else if (c == C_U64) {
    s += FormatULong(Load<ULong>(p), buffer);
  } else {
    s += FormatLong(ReadL(p, c), buffer);
  }
}

Int Sign3(Dbl a, Dbl b) { return a < b ? -1 : (a > b ? 1 : 0); }
template <typename T> Int Sign3T(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

Int CompareComp(const Byte *a, const Byte *b, Comp c) {
  if (IsReal(c)) return Sign3(ReadD(a, c), ReadD(b, c));
  // Through ReadL, 2^63 would turn negative and sort before 0, so unsigned 64-bit values are
  // compared as they are.
  if (c == C_U64) return Sign3T(Load<ULong>(a), Load<ULong>(b));
  return Sign3T(ReadL(a, c), ReadL(b, c));
}

// The 16-bit text of a text member, or null when it has none.
String TextOf(const MemberDesc &m, const Byte *p) {
  switch (m.type) {
    case MEMBER_TEXT_ARRAY: {
      Int n = Int(m.size / 2);
      String s;
      // The array may be full and have no terminator, so reading stops at the first zero or at the
      // end of the member, whichever comes first.
      for (Int i = 0; i < n; ++i) {
        Char c = Load<Char>(p + i * 2);
        if (!c) break;
        s += c;
      }
      return s;
    }
    case MEMBER_TEXT_POINTER: {
      if (m.size != 8) return String();
      const Char *t = Load<const Char *>(p);
      return t ? String(t) : String();
    }
    case MEMBER_TEXT8_ARRAY: {
      String8 s;
      for (UInt i = 0; i < m.size; ++i) {
        Char8 c = Char8(p[i]);
        if (!c) break;
        s += c;
      }
      return String(s);
    }
    case MEMBER_TEXT8_POINTER: {
      if (m.size != 8) return String();
      const Char8 *t = Load<const Char8 *>(p);
      return t ? String(t) : String();
    }
    case MEMBER_STRING: return m.size == sizeof(String) ? *reinterpret_cast<const String *>(p) : String();
    case MEMBER_STRING8: return m.size == sizeof(String8) ? String(*reinterpret_cast<const String8 *>(p)) : String();
  }
  return String();
}

// TextOf gives empty text for a null pointer as well, so asBool needs this to tell a null pointer
// from empty text.
Bool TextMissing(const MemberDesc &m, const Byte *p) {
  if ((m.type == MEMBER_TEXT_POINTER || m.type == MEMBER_TEXT8_POINTER) && m.size == 8)
    return Load<const void *>(p) == nullptr;
  return false;
}
}  // namespace

// True when the components are doubles, using the same sizes that LayoutOf maps to C_F64. The two
// must be changed together.
Bool MemberDesc::isWide() const {
  switch (type) {
    case MEMBER_REAL: return size == 8;
    case MEMBER_VEC2: return size == 16;
    case MEMBER_VEC3: return size == 24;
    case MEMBER_VEC4: return size == 32;
    case MEMBER_COLOR: return size == 24 || size == 32;
  }
  return false;
}

Bool MemberDesc::isInteger() const {
  if (type == MEMBER_COLOR) return size == 3 || size == 4;
  // The range test relies on the enumerators from MEMBER_INT_VEC2 to MEMBER_BYTE_VEC4 standing
  // together, with nothing but integer vectors among them.
  return type == MEMBER_BOOL || type == MEMBER_INT || type == MEMBER_UINT ||
         (type >= MEMBER_INT_VEC2 && type <= MEMBER_BYTE_VEC4) || type == MEMBER_UID;
}

// Tries textFunc, then stored text, then the types with a text form of their own; what remains is
// numeric and has its components joined by commas. Precision affects only real components.
String MemberDesc::asText(const void *record, Int precision) const {
  if (!record) return String();
  if (textFunc) return textFunc(record);
  const Byte *p = static_cast<const Byte *>(record) + offset;
  if (isText()) return TextOf(*this, p);
  String s;
  switch (type) {
    case MEMBER_POINTER:
      if (size == 8) {
        char buffer[NumberTextBuffer];
        s = TextHex(Load<ULong>(p), buffer, 16, 0, true);
      }
      return s;
    case MEMBER_IMAGE_POINTER: case MEMBER_IMAGE_REF:
      if (size == 8)
        if (const Image *img = Load<const Image *>(p)) s = CacheOf<Image>().nameOf(img);
      return s;
    case MEMBER_DATE_TIME:
      if (size == sizeof(DateTime)) s = Load<DateTime>(p).toText(true);
      return s;
    case MEMBER_UID:
      if (size == 16) s = Load<UID>(p).toHex();
      return s;
    case MEMBER_SHORTCUT:
      if (size == sizeof(KeyShortcut)) s = Load<KeyShortcut>(p).asText();
      return s;
  }
  Layout l = LayoutOf(type, size);
  for (Int i = 0; i < l.count; ++i) {
    if (i) s += u", ";
    AppendComp(s, p + i * CompSize(l.comp), l.comp, precision);
  }
  return s;
}

Bool MemberDesc::asBool(const void *record) const {
  if (!record) return false;
  const Byte *p = static_cast<const Byte *>(record) + offset;
  if (textFunc) return ParseBool(textFunc(record)());
  if (isText()) {
    if (TextMissing(*this, p)) return false;
    return TextOf(*this, p).first() != u'0';
  }
  switch (type) {
    case MEMBER_UID: return size == 16 && Load<UID>(p).valid();
    case MEMBER_SHORTCUT: return size == 4 && p[1] != 0;
    case MEMBER_POINTER: return size == 8 && Load<ULong>(p) != 0;
  }
  Layout l = LayoutOf(type, size);
  for (Int i = 0; i < l.count; ++i)
    if (NonZero(p + i * CompSize(l.comp), l.comp)) return true;
  return false;
}

// Vectors and colours give their first component, and reals are rounded, so 2.5 gives 3. A UID
// gives its first four bytes, and a shortcut gives 1 or 0.
Int MemberDesc::asInt(const void *record) const {
  if (!record) return 0;
  if (textFunc) return ParseInt(textFunc(record)());
  const Byte *p = static_cast<const Byte *>(record) + offset;
  if (isText()) return ParseInt(TextOf(*this, p)());
  switch (type) {
    case MEMBER_UID: return size == 16 ? Int(Load<UInt>(p)) : 0;
    case MEMBER_SHORTCUT: return size == 4 && p[1] != 0;
  }
  Layout l = LayoutOf(type, size);
  if (!l.count) return 0;
  if (IsReal(l.comp)) return Int(RoundAway(ReadD(p, l.comp)));
  return Int(ReadL(p, l.comp));
}

Dbl MemberDesc::asDouble(const void *record) const {
  if (!record) return 0;
  if (textFunc) return ParseDbl(textFunc(record)());
  const Byte *p = static_cast<const Byte *>(record) + offset;
  if (isText()) return ParseDbl(TextOf(*this, p)());
  switch (type) {
    case MEMBER_UID: return size == 16 ? Dbl(Load<UInt>(p)) : 0;
    case MEMBER_SHORTCUT: return size == 4 && p[1] != 0;
    case MEMBER_POINTER: return size == 8 && Load<ULong>(p) ? 1 : 0;
  }
  Layout l = LayoutOf(type, size);
  if (!l.count) return 0;
  Dbl v = ReadD(p, l.comp);
  // Byte colours read as fractions here: 51 gives 51 / 255 = 0.2, while asInt returns the raw 51.
  if (type == MEMBER_COLOR && !IsReal(l.comp)) v /= 255;
  return v;
}

VecD2 MemberDesc::asVecD2(const void *record) const {
  VecD2 v(0, 0);
  if (!record) return v;
  if (textFunc) return ParseVecD2(v, textFunc(record)());
  const Byte *p = static_cast<const Byte *>(record) + offset;
  if (isText()) return ParseVecD2(v, TextOf(*this, p)());
  switch (type) {
    case MEMBER_UID:
      if (size == 16) v = VecD2(Load<UInt>(p), Load<UInt>(p + 4));
      return v;
    case MEMBER_SHORTCUT: {
      Dbl k = size == 4 && p[1] != 0;
      return VecD2(k, k);
    }
    case MEMBER_POINTER: {
      Dbl k = size == 8 && Load<ULong>(p) ? 1 : 0;
      return VecD2(k, k);
    }
  }
  Layout l = LayoutOf(type, size);
  if (!l.count) return v;
  Int cs = CompSize(l.comp);
  // A member with a single component fills both halves, so a plain 5 gives (5, 5). Components
  // after the second are ignored.
  Dbl a = ReadD(p, l.comp), b = l.count > 1 ? ReadD(p + cs, l.comp) : a;
  if (type == MEMBER_COLOR && !IsReal(l.comp)) a /= 255, b /= 255;
  return VecD2(a, b);
}

// Three-component types get 1 as their fourth value. Types without a case in the switch, such as
// MEMBER_REAL and MEMBER_VEC2, give zeros even though they have a Layout.
Vec4 MemberDesc::asVec4(const void *record) const {
  Vec4 v(0, 0, 0, 0);
  if (!record) return v;
  if (textFunc) return ParseVec4(v, textFunc(record)());
  if (isText()) return v;
  const Byte *p = static_cast<const Byte *>(record) + offset;
  Layout l = LayoutOf(type, size);
  if (!l.count) return v;
  Int cs = CompSize(l.comp);
  auto c = [&](Int i) { return Flt(ReadD(p + i * cs, l.comp)); };
  switch (type) {
    case MEMBER_BOOL: return Vec4(c(0), c(0), c(0), c(0));
    case MEMBER_VEC3: return Vec4(c(0), c(1), c(2), 1);
    case MEMBER_VEC4: return Vec4(c(0), c(1), c(2), c(3));
    case MEMBER_INT_VEC3: case MEMBER_INT_VEC4: {
      // Signed bytes are spread over -1 to 1: -128 gives 0 * 2 / 255 - 1 = -1 and 127 gives 255 *
      // 2 / 255 - 1 = 1. The 32-bit form is taken as a byte value instead, so 255 gives 1.
      auto m = [&](Int i) { return l.comp == C_I8 ? (c(i) + 128) * 2 / 255 - 1 : c(i) / 255; };
      return Vec4(m(0), m(1), m(2), type == MEMBER_INT_VEC4 ? m(3) : 1);
    }
    case MEMBER_UINT_VEC3: return Vec4(c(0) / 255, c(1) / 255, c(2) / 255, 1);
    case MEMBER_BYTE_VEC4: return Vec4(c(0) / 255, c(1) / 255, c(2) / 255, c(3) / 255);
    case MEMBER_COLOR:
      if (!IsReal(l.comp)) return Vec4(c(0) / 255, c(1) / 255, c(2) / 255, l.count == 4 ? c(3) / 255 : 1);
      return Vec4(c(0), c(1), c(2), l.count == 4 ? c(3) : 1);
  }
  return v;
}

Image *MemberDesc::image(const void *record) const {
  if (!record) return nullptr;
  const Byte *p = static_cast<const Byte *>(record) + offset;
  // An embedded image is returned in place, so the pointer holds only while the record stays where
  // it is. The pointer forms below return what the record stores, possibly null, and add no
  // reference.
  if (type == MEMBER_IMAGE && size == sizeof(Image)) return reinterpret_cast<Image *>(const_cast<Byte *>(p));
  if ((type == MEMBER_IMAGE_POINTER || type == MEMBER_IMAGE_REF) && size == 8) return Load<Image *>(p);
  return nullptr;
}

// Gives -1, 0 or 1, apart from compareFunc, whose result is passed on as it is. Text is put in
// natural order by CompareNatural, and numeric members are decided by their first differing
// component.
Int MemberDesc::compare(const void *a, const void *b) const {
  if (!a || !b) return 0;
  if (compareFunc) return compareFunc(a, b);
  if (textFunc) {
    Int r = CompareNatural(textFunc(a)(), textFunc(b)());
    return r < 0 ? -1 : r > 0;
  }
  const Byte *pa = static_cast<const Byte *>(a) + offset, *pb = static_cast<const Byte *>(b) + offset;
  if (isText()) {
    Int r = CompareNatural(TextOf(*this, pa)(), TextOf(*this, pb)());
    return r < 0 ? -1 : r > 0;
  }
  switch (type) {
    case MEMBER_UID:
      if (size != 16) return 0;
      // The second eight bytes carry the more weight; the first eight only break a tie.
      if (Int r = Sign3T(Load<ULong>(pa + 8), Load<ULong>(pb + 8))) return r;
      return Sign3T(Load<ULong>(pa), Load<ULong>(pb));
    case MEMBER_DATE_TIME: {
      if (size != sizeof(DateTime)) return 0;
      DateTime x = Load<DateTime>(pa), y = Load<DateTime>(pb);
      Long kx[6] = {x.year, x.month, x.day, x.hour, x.minute, x.second};
      Long ky[6] = {y.year, y.month, y.day, y.hour, y.minute, y.second};
      for (Int i = 0; i < 6; ++i)
        if (Int r = Sign3T(kx[i], ky[i])) return r;
      return 0;
    }
    case MEMBER_IMAGE: case MEMBER_IMAGE_POINTER: case MEMBER_IMAGE_REF: {
      Image *x = image(a), *y = image(b);
      // Images sort by width, then height, then depth, with a null image counting as 0 by 0 by 0.
      // The address breaks ties, so 0 comes back only for the same image or two nulls.
      Int sx[3] = {x ? x->w() : 0, x ? x->h() : 0, x ? x->d() : 0};
      Int sy[3] = {y ? y->w() : 0, y ? y->h() : 0, y ? y->d() : 0};
      for (Int i = 0; i < 3; ++i)
        if (Int r = Sign3T(sx[i], sy[i])) return r;
      return Sign3T(reinterpret_cast<ULong>(x), reinterpret_cast<ULong>(y));
    }
  }
  // Colours have no order, so sorting by one sees equal elements.
  if (type == MEMBER_COLOR) return 0;
  Layout l = LayoutOf(type, size);
  Int cs = CompSize(l.comp);
  for (Int i = 0; i < l.count; ++i)
    if (Int r = CompareComp(pa + i * cs, pb + i * cs, l.comp)) return r;
  return 0;
}

// Writes.
namespace {
// Arrays cut the text to leave room for the terminator: a MEMBER_TEXT_ARRAY of 16 bytes has 8
// places and takes at most 7 characters. Bytes after the terminator keep their old contents.
// String members are assigned whole, so they must already be constructed.
void CopyTextInto(const MemberDesc &m, Byte *p, const String &text) {
  if (m.type == MEMBER_TEXT_ARRAY) {
    Int n = Int(m.size / 2);
    if (n <= 0) return;
    Int len = std::min(text.length(), n - 1);
    for (Int i = 0; i < len; ++i) Store<Char>(p + i * 2, text[i]);
    Store<Char>(p + len * 2, 0);
  } else if (m.type == MEMBER_TEXT8_ARRAY) {
    Int n = Int(m.size);
    if (n <= 0) return;
    String8 s(text);
    Int len = std::min(s.length(), n - 1);
    std::memcpy(p, s(), size_t(len));
    p[len] = 0;
  } else if (m.type == MEMBER_STRING && m.size == sizeof(String)) {
    *reinterpret_cast<String *>(p) = text;
  } else if (m.type == MEMBER_STRING8 && m.size == sizeof(String8)) {
    *reinterpret_cast<String8 *>(p) = text;
  }
}

// The value forms the value writes share.
struct Value {
  // The kind tells which field holds the value: i for BOOL and SIGNED, u for UNSIGNED and d for
  // REAL. setBool and setLong fill the struct by position, so kind and i must stay the first two
  // members.
  enum Kind { BOOL, SIGNED, UNSIGNED, REAL } kind;
  Long i = 0;
  ULong u = 0;
  Dbl d = 0;
  String text() const {
    switch (kind) {
      case BOOL: return String(i != 0);
      case SIGNED: return String(i);
      case UNSIGNED: return String(u);
      default: return String(d);
    }
  }
  Long integer(Bool unsignedPart) const {
    switch (kind) {
      case BOOL: case SIGNED: return i;
      case UNSIGNED: return Long(u);
      default:
        // Rounds for unsigned targets, which reach past the range of RoundAway: 2.6 + 0.5 = 3.1
        // gives 3. Values of -1 and below, NaN and infinities give 0, and the cap of 1.8e19 stays
        // under 2^64 so that the conversion is defined.
        if (unsignedPart) return std::isfinite(d) && d > -1 ? Long(ULong(std::min(d + 0.5, 1.8e19))) : 0;
        return RoundAway(d);
    }
  }
  Dbl real() const {
    switch (kind) {
      case BOOL: case SIGNED: return Dbl(i);
      case UNSIGNED: return Dbl(u);
      default: return d;
    }
  }
  // Integers are taken as byte values and clamped, so 300 gives 255 and -5 gives 0. Reals are
  // converted as fractions instead, and a true BOOL is full intensity.
  Byte colorByte() const {
    switch (kind) {
      case BOOL: return i ? 255 : 0;
      case SIGNED: return Byte(i < 0 ? 0 : (i > 255 ? 255 : i));
      case UNSIGNED: return Byte(u > 255 ? 255 : u);
      default: return FltToByteRounded(Flt(d));
    }
  }
};

// The value is converted once per component, so a vector or colour gets the same number
// throughout. Members with an empty Layout and no case here, such as images and dates, stay
// unchanged.
void WriteValue(const MemberDesc &m, void *record, const Value &v) {
  if (!record) return;
  if (m.setFunc) {
    m.setFunc(record, v.text());
    return;
  }
  Byte *p = static_cast<Byte *>(record) + m.offset;
  switch (m.type) {
    case MEMBER_TEXT_ARRAY: case MEMBER_TEXT8_ARRAY: case MEMBER_STRING: case MEMBER_STRING8:
      CopyTextInto(m, p, v.text());
      return;
    case MEMBER_BOOL:
      // A real is tested directly, because rounding first would turn 0.3 into 0 and store false.
      if (m.size == 1) *p = v.kind == Value::REAL ? v.d != 0 : v.integer(false) != 0;
      return;
    case MEMBER_UID:
      if (m.size == 16) {
        UID id;
        id.i[0] = UInt(v.integer(false));
        Store<UID>(p, id);
      }
      return;
    // LayoutOf describes a pointer as an unsigned integer, so without this return the number would
    // overwrite the address.
    case MEMBER_POINTER: return;
  }
  Layout l = LayoutOf(m.type, m.size);
  Int cs = CompSize(l.comp);
  for (Int c = 0; c < l.count; ++c) {
    Byte *q = p + c * cs;
    if (m.type == MEMBER_COLOR && !IsReal(l.comp)) *q = v.colorByte();
    else if (IsReal(l.comp)) WriteReal(q, l.comp, v.real());
    else WriteInteger(q, l.comp, v.integer(m.type == MEMBER_UINT));
  }
}
}  // namespace

void MemberDesc::setBool(void *record, Bool value) const { WriteValue(*this, record, {Value::BOOL, value}); }
void MemberDesc::setLong(void *record, Long value) const { WriteValue(*this, record, {Value::SIGNED, value}); }
void MemberDesc::setULong(void *record, ULong value) const {
  Value v{Value::UNSIGNED};
  v.u = value;
  WriteValue(*this, record, v);
}
void MemberDesc::setDouble(void *record, Dbl value) const {
  Value v{Value::REAL};
  v.d = value;
  WriteValue(*this, record, v);
}

// Parses the text according to the member's type. Types without a case, such as text pointers,
// plain pointers and shortcuts, are left alone unless a setFunc takes the text.
void MemberDesc::setText(void *record, const String &text) const {
  if (!record) return;
  if (setFunc) {
    setFunc(record, text);
    return;
  }
  Byte *p = static_cast<Byte *>(record) + offset;
  const Char *t = text();
  switch (type) {
    case MEMBER_TEXT_ARRAY: case MEMBER_TEXT8_ARRAY: case MEMBER_STRING: case MEMBER_STRING8:
      CopyTextInto(*this, p, text);
      return;
    case MEMBER_BOOL:
      if (size == 1) *p = ParseBool(t);
      return;
    case MEMBER_INT: case MEMBER_UINT: {
      Layout l = LayoutOf(type, size);
      if (!l.count) return;
      if (size == 8) WriteInteger(p, l.comp, type == MEMBER_INT ? ParseLong(t) : Long(ParseULong(t)));
      else WriteInteger(p, l.comp, type == MEMBER_INT ? Long(ParseInt(t)) : Long(ParseUInt(t)));
      return;
    }
    case MEMBER_REAL: {
      Layout l = LayoutOf(type, size);
      if (l.count) WriteReal(p, l.comp, l.comp == C_F64 ? ParseDbl(t) : Dbl(ParseFloat(t)));
      return;
    }
    case MEMBER_VEC2: case MEMBER_VEC3: case MEMBER_VEC4: case MEMBER_COLOR: {
      Layout l = LayoutOf(type, size);
      if (!l.count) return;
      Int cs = CompSize(l.comp);
      if (!IsReal(l.comp)) {
        VecI4 v(0, 0, 0, 0);
        ParseVecI4(v, t);
        if (l.count == 4) {
          VecB4 b(0, 0, 0, 0);
          ParseByte4(b, t);
          std::memcpy(p, &b, 4);
        } else {
          // Three-byte colours are clamped, so 300 is stored as 255 and -5 as 0.
          Int c[3] = {v.x, v.y, v.z};
          for (Int i = 0; i < 3; ++i) p[i] = Byte(c[i] < 0 ? 0 : c[i] > 255 ? 255 : c[i]);
        }
        return;
      }
      VecD4 v(0, 0, 0, 0);
      ParseVecD4(v, t);
      Dbl c[4] = {v.x, v.y, v.z, v.w};
      // The parser is matched to the component count for vectors, while a three-component colour
      // keeps the first three values of the four-part parse.
      if (l.count < 4 && type != MEMBER_COLOR) {
        // Two- and three-component texts read as such.
        if (l.count == 2) {
          VecD2 v2(0, 0);
          ParseVecD2(v2, t);
          c[0] = v2.x, c[1] = v2.y;
        } else {
          VecD v3(0, 0, 0);
          ParseVecD(v3, t);
          c[0] = v3.x, c[1] = v3.y, c[2] = v3.z;
        }
      }
      for (Int i = 0; i < l.count; ++i) WriteReal(p + i * cs, l.comp, c[i]);
      return;
    }
    case MEMBER_INT_VEC2: case MEMBER_INT_VEC3: case MEMBER_INT_VEC4: case MEMBER_UINT_VEC2:
    case MEMBER_UINT_VEC3: case MEMBER_BYTE_VEC4: {
      Layout l = LayoutOf(type, size);
      if (!l.count) return;
      VecI4 v(0, 0, 0, 0);
      ParseVecI4(v, t);
      Int c[4] = {v.x, v.y, v.z, v.w};
      Int cs = CompSize(l.comp);
      // Narrow components keep the low bits and are not clamped as colours are: 300 in a
      // MEMBER_BYTE_VEC4 becomes 44.
      for (Int i = 0; i < l.count; ++i) WriteInteger(p + i * cs, l.comp, c[i]);
      return;
    }
    case MEMBER_IMAGE_REF:
      if (size == 8) {
        Image *old = Load<Image *>(p);
        // The new image is acquired before the old one is released. If both are the same image,
        // the opposite order could drop its last reference in between. Empty text stores null.
        Image *img = text.is() ? CacheOf<Image>().acquireOrExit(t, nullptr, true) : nullptr;
        Store<Image *>(p, img);
        if (old) CacheOf<Image>().releaseRef(old);
      }
      return;
    case MEMBER_IMAGE_POINTER:
      // This form holds no reference, so the old pointer is simply overwritten, with no release to
      // match the one above.
      if (size == 8) Store<Image *>(p, text.is() ? CacheOf<Image>().acquireOrExit(t, nullptr, false) : nullptr);
      return;
    case MEMBER_DATE_TIME:
      if (size == sizeof(DateTime)) {
        DateTime d = Load<DateTime>(p);
        d.fromText(text);
        Store<DateTime>(p, d);
      }
      return;
    case MEMBER_UID:
      if (size == 16) {
        UID id;
        id.fromText(text);
        Store<UID>(p, id);
      }
      return;
  }
}

// A setFunc gets the colour as text. Otherwise only colours and the listed vectors of three or
// four components are written; a three-component member drops c.w.
void MemberDesc::setColor(void *record, const Vec4 &c) const {
  if (!record) return;
  if (setFunc) {
    String s;
    s += c;
    setFunc(record, s);
    return;
  }
  Byte *p = static_cast<Byte *>(record) + offset;
  Layout l = LayoutOf(type, size);
  if (!l.count) return;
  Int cs = CompSize(l.comp);
  Flt v[4] = {c.x, c.y, c.z, c.w};
  switch (type) {
    case MEMBER_VEC3: case MEMBER_VEC4:
      for (Int i = 0; i < l.count; ++i) WriteReal(p + i * cs, l.comp, v[i]);
      return;
    case MEMBER_INT_VEC3: case MEMBER_INT_VEC4:
      for (Int i = 0; i < l.count; ++i) {
        // Mirrors asVec4, which reads signed bytes as -1 to 1 and 32-bit components as fractions
        // of 255.
        if (l.comp == C_I8) Store<SByte>(p + i, SByteFromFlt(v[i]));
        else WriteInteger(p + i * cs, l.comp, FltToByteRounded(v[i]));
      }
      return;
    case MEMBER_UINT_VEC3: case MEMBER_BYTE_VEC4:
      for (Int i = 0; i < l.count; ++i) WriteInteger(p + i * cs, l.comp, FltToByteRounded(v[i]));
      return;
    case MEMBER_COLOR:
      if (size == 3) {
        for (Int i = 0; i < 3; ++i) p[i] = FltToByteRounded(v[i]);
      } else if (size == 4) {
        // Linear light to sRGB bytes; the alpha is a plain fraction.
        Color col = ColorFromLinear(Vec(c.x, c.y, c.z));
        col.a = FltToByteRounded(c.w);
        std::memcpy(p, &col, 4);
      } else {
        for (Int i = 0; i < l.count; ++i) WriteReal(p + i * cs, l.comp, v[i]);
      }
      return;
  }
}
}  // namespace Ko
