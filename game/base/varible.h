#pragma once
// The game's one dynamic value: a named bool, int, float, text, two or three floats or id.
// Furniture keeps its named state in maps of them, menu entries carry one as their argument and
// scripts keep their global variables in one.
#include <cstring>

#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

// Type codes.
enum VARIBLE_TYPE : Ko::Int {
  VARIBLE_NONE = 0,
  VARIBLE_BOOL = 1,
  VARIBLE_INT = 2,
  VARIBLE_FLOAT = 3,
  VARIBLE_TEXT = 4,
  VARIBLE_VEC2 = 5,
  VARIBLE_VEC = 6,
  VARIBLE_UID = 7,
  VARIBLE_TEXT2 = 8,  // a second text kind, treated like text everywhere but in saving
};

class Varible {
 public:
  Varible() = default;
  explicit Varible(Ko::Bool v) { set(v); }
  explicit Varible(Ko::Int v) { set(v); }
  explicit Varible(Ko::String &&v) { set(static_cast<Ko::String &&>(v)); }

  // Each setter keeps the name and leaves exactly one of value and text in use.
  Varible &set(Ko::Bool v);
  Varible &set(Ko::Int v);
  Varible &set(Ko::Flt v);
  Varible &set(const Ko::String &v);
  Varible &set(Ko::String &&v);

  // Numbers of the text types are not parsed: a text reads as false or 0.
  Ko::Bool asBool() const;
  Ko::Int asInt() const;
  Ko::Flt asFloat() const;
  Ko::String toText(Ko::Int decimals = 3) const;

  // Numbers add to numbers and append to texts; bools, ids and typeless values stay as they are.
  Varible &add(Ko::Int n);
  Varible &add(Ko::Flt f);
  Varible &add(const Ko::String &t);

  // A type-8 value is written without its text and reads back empty.
  Ko::Bool save(Ko::File &f) const;
  // False (logged) when the end tag does not follow; a value cut short leaves the variable typeless.
  Ko::Bool load(Ko::File &f);

  Ko::Int type = VARIBLE_NONE;
  Ko::String name;  // in a name-keyed map it equals the key
  Ko::Byte value[16] = {};
  Ko::String text;

 private:
  Ko::Flt firstFloat() const {
    Ko::Flt f;
    std::memcpy(&f, value, 4);
    return f;
  }
  void reset() {
    type = VARIBLE_NONE;
    text.clear();
    std::memset(value, 0, sizeof(value));
  }
};
