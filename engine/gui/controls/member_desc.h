#pragma once
// A field of a caller's record named by type, offset and size, so that lists and property rows
// can show, sort and edit records they know nothing about. Three optional functions replace
// the built-in text, writes and comparison.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace Ko {
enum MEMBER_TYPE : Byte {
  MEMBER_NONE = 0,
  MEMBER_TEXT_ARRAY = 1,
  MEMBER_TEXT_POINTER = 2,
  MEMBER_TEXT8_ARRAY = 3,
  MEMBER_TEXT8_POINTER = 4,
  MEMBER_STRING = 5,
  MEMBER_STRING8 = 6,
  MEMBER_BOOL = 7,
  MEMBER_INT = 8,
  MEMBER_UINT = 9,
  MEMBER_REAL = 10,
  MEMBER_POINTER = 11,
  MEMBER_VEC2 = 12,
  MEMBER_VEC3 = 13,
  MEMBER_VEC4 = 14,
  MEMBER_INT_VEC2 = 15,
  MEMBER_INT_VEC3 = 16,
  MEMBER_INT_VEC4 = 17,
  MEMBER_UINT_VEC2 = 18,
  MEMBER_UINT_VEC3 = 19,
  MEMBER_BYTE_VEC4 = 20,
  MEMBER_COLOR = 21,
  MEMBER_IMAGE = 22,
  MEMBER_IMAGE_POINTER = 23,
  MEMBER_IMAGE_REF = 24,
  MEMBER_DATE_TIME = 25,
  MEMBER_UID = 26,
  MEMBER_SHORTCUT = 27,
  MEMBER_CHECK = 28,
  MEMBER_CHECK_POINTER = 29,
};

class Image;

struct MemberDesc {
  using TextFunc = String (*)(const void *record);
  using SetFunc = void (*)(void *record, const String &text);
  using CompareFunc = Int (*)(const void *a, const void *b);

  Byte type = MEMBER_NONE;
  UInt offset = 0;
  UInt size = 0;
  TextFunc textFunc = nullptr;
  SetFunc setFunc = nullptr;
  CompareFunc compareFunc = nullptr;

  MemberDesc &set(Byte type, UInt offset, UInt size) {
    this->type = type;
    this->offset = offset;
    this->size = size;
    textFunc = nullptr;
    setFunc = nullptr;
    compareFunc = nullptr;
    return *this;
  }

  Bool isText() const { return type >= MEMBER_TEXT_ARRAY && type <= MEMBER_STRING8; }
  Bool isImage() const { return type >= MEMBER_IMAGE && type <= MEMBER_IMAGE_REF; }
  // Stored in double precision.
  Bool isWide() const;
  Bool isInteger() const;
  // -1 right-aligned numbers, 1 left-aligned texts.
  Int defaultAlign() const { return (type >= MEMBER_BOOL && type <= MEMBER_BYTE_VEC4) || type == MEMBER_SHORTCUT ? -1 : 1; }

  // Precision INT_MAX: 2 decimals for halves, 3 for floats, 9 for doubles.
  String asText(const void *record, Int precision = 0x7FFFFFFF) const;
  Bool asBool(const void *record) const;
  Int asInt(const void *record) const;
  // -1 for no record.
  Int asIndex(const void *record) const { return record ? asInt(record) : -1; }
  Dbl asDouble(const void *record) const;
  VecD2 asVecD2(const void *record) const;
  Vec4 asVec4(const void *record) const;
  Image *image(const void *record) const;
  Int compare(const void *a, const void *b) const;

  void setText(void *record, const String &text) const;
  void setBool(void *record, Bool value) const;
  void setInt(void *record, Int value) const { setLong(record, value); }
  void setLong(void *record, Long value) const;
  void setUInt(void *record, UInt value) const { setULong(record, value); }
  void setULong(void *record, ULong value) const;
  void setDouble(void *record, Dbl value) const;
  void setColor(void *record, const Vec4 &color) const;
};
}  // namespace Ko
