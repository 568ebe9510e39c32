#pragma once
// One named, typed value of an object asset. The world-object classes read parameters through
// conversions that accept any stored type.
#include <cstring>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class Enum;
class File;

enum ParamType : Byte {
  PARAM_BOOL = 0,
  PARAM_INT = 1,
  PARAM_FLOAT = 2,
  PARAM_TEXT = 3,
  PARAM_ENUM = 4,
  PARAM_VEC2 = 5,
  PARAM_VEC = 6,
  PARAM_VEC4 = 7,
  PARAM_COLOR = 8,
  PARAM_ID = 9,
  PARAM_ID_LIST = 10,
};

struct ObjParam {
  Byte type = PARAM_BOOL;
  Enum *enumRef = nullptr;  // an element of the "Enum" cache, not counted
  String name;
  union {
    Byte value[16];
    Int i;
    Flt f;
    Vec2 v2;
    Vec v;
    Vec4 v4;
    VecB4 color;  // red, green, blue, alpha
    UID id;       // an enum's element, or the ID of type 9
  };
  String text;  // text; an enum's element name; an ID list, 8 characters per ID

  ObjParam() : value{} {}
  ObjParam(const ObjParam &o) : type(o.type), enumRef(o.enumRef), name(o.name), value{}, text(o.text) {
    std::memcpy(value, o.value, sizeof(value));
  }
  ObjParam &operator=(const ObjParam &o) {
    type = o.type;
    enumRef = o.enumRef;
    name = o.name;
    std::memcpy(value, o.value, sizeof(value));
    text = o.text;
    return *this;
  }

  // Back to a new parameter: type 0, no enum, empty name and text, all-zero value.
  ObjParam &del();

  ObjParam &setBool(Bool x);
  ObjParam &setInt(Int x);
  ObjParam &setFloat(Flt x);
  ObjParam &setText(const String &x);
  // The enum's element by its index (none outside the enum).
  ObjParam &setEnum(Enum *e, Int element);
  ObjParam &setVec2(const Vec2 &x);
  ObjParam &setVec(const Vec &x);
  ObjParam &setVec4(const Vec4 &x);
  ObjParam &setColor(const VecB4 &x);
  ObjParam &setID(const UID &x);
  ObjParam &setIDs(const UID *ids, Int n);

  // IDs of an ID list.
  Int idCount() const { return type == PARAM_ID_LIST ? text.length() / 8 : 0; }
  UID idAt(Int i) const;

  Bool asBool() const;
  Int asInt() const;
  Flt asFloat() const;
  Vec asVec() const;
  VecB4 asColor() const;
  UID asID() const;
  Int asEnumIndex() const;
  String asText(Int decimals = 3) const;

  // The element of the enum: the one with the stored ID, else the one of the stored name; -1.
  Int enumIndex() const;

  Bool save(File &f) const;
  // Versions 0 to 5; the folder is the extra path for finding the enum.
  Bool load(File &f, const Char *folder = nullptr);
  // The oldest form, inside Object bodies of version 0.
  Bool loadOld(File &f);
};

// By name without regard to case, then type, then value.
Int Compare(const ObjParam &a, const ObjParam &b);
// By name alone, for lookups.
Int CompareName(const ObjParam &param, const Char *name);
}  // namespace Ko
