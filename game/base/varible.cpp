/*
 * Keeps one dynamically typed value, converts it between types, adds to it and stores it in files.
 * The type code decides whether the bytes in value or the string in text are live; each setter
 * first goes through reset(), then writes the payload and the type. Readers switch on that code
 * and copy the bytes out. save and load share one layout (version, name, type, payload, end tag),
 * with ValueBytes giving the payload length on both sides.
 */
#include "game/base/varible.h"

#include "engine/core/number_text.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "engine/core/uid.h"
#include "game/base/game_log.h"

using namespace Ko;

// The first byte is exactly 0 or 1, so asInt and asFloat can return it directly.
Varible &Varible::set(Bool v) {
  reset();
  value[0] = v ? 1 : 0;
  type = VARIBLE_BOOL;
  return *this;
}

Varible &Varible::set(Int v) {
  reset();
  // Copied as bytes, because value is a plain byte array and not an Int object.
  std::memcpy(value, &v, 4);
  type = VARIBLE_INT;
  return *this;
}

Varible &Varible::set(Flt v) {
  reset();
  std::memcpy(value, &v, 4);
  type = VARIBLE_FLOAT;
  return *this;
}

Varible &Varible::set(const String &v) {
  reset();
  text = v;
  type = VARIBLE_TEXT;
  return *this;
}

Varible &Varible::set(String &&v) {
  reset();
  text = static_cast<String &&>(v);
  // Leaves the caller's string empty, whatever the move assignment left in it.
  v.clear();
  type = VARIBLE_TEXT;
  return *this;
}

namespace {
const Char VaribleTag[] = u"varible";

// Bytes of the value that each type stores.
Int ValueBytes(Int type) {
  switch (type) {
    case VARIBLE_BOOL: return 1;
    case VARIBLE_INT:
    case VARIBLE_FLOAT: return 4;
    case VARIBLE_VEC2: return 8;
    case VARIBLE_VEC: return 12;
    case VARIBLE_UID: return 16;
    // An unknown code read from a file also lands here, so load copies nothing into the 16-byte
    // array for it.
    default: return 0;
  }
}

Int FloatCount(Int type) { return type == VARIBLE_FLOAT ? 1 : type == VARIBLE_VEC2 ? 2 : type == VARIBLE_VEC ? 3 : 0; }
}  // namespace

Bool Varible::asBool() const {
  switch (type) {
    case VARIBLE_BOOL: return value[0] != 0;
    case VARIBLE_INT: {
      Int i;
      std::memcpy(&i, value, 4);
      return i != 0;
    }
    case VARIBLE_FLOAT:
    case VARIBLE_VEC2:
    case VARIBLE_VEC: {
      Flt f = firstFloat();
      // A vector is judged by its first component alone: (0, 5) reads as false.
      return f < 0 || f > 0;  // NaN is false
    }
    default: return false;
  }
}

Int Varible::asInt() const {
  switch (type) {
    case VARIBLE_BOOL: return value[0];
    case VARIBLE_INT: {
      Int i;
      std::memcpy(&i, value, 4);
      return i;
    }
    case VARIBLE_FLOAT:
    case VARIBLE_VEC2:
    case VARIBLE_VEC: {
      Flt f = firstFloat();
      // Out of range (and NaN) has no integer; 0 keeps the conversion defined.
      if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
      // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2.
      return Int(f);
    }
    default: return 0;
  }
}

Flt Varible::asFloat() const {
  switch (type) {
    case VARIBLE_BOOL: return value[0];
    case VARIBLE_INT: {
      Int i;
      std::memcpy(&i, value, 4);
      return Flt(i);
    }
    case VARIBLE_FLOAT:
    case VARIBLE_VEC2:
    case VARIBLE_VEC: return firstFloat();
    default: return 0;
  }
}

String Varible::toText(Int decimals) const {
  switch (type) {
    case VARIBLE_BOOL:
    case VARIBLE_INT: return FormatInt(asInt());
    case VARIBLE_FLOAT: return FormatReal(firstFloat(), decimals);
    case VARIBLE_TEXT:
    case VARIBLE_TEXT2: return text;
    case VARIBLE_VEC2: {
      Vec2 v;
      std::memcpy(&v, value, sizeof(v));
      return v.asText(decimals);
    }
    case VARIBLE_VEC: {
      Vec v;
      std::memcpy(&v, value, sizeof(v));
      return v.asText(decimals);
    }
    case VARIBLE_UID: {
      UID id;
      std::memcpy(&id, value, sizeof(id));
      return id.toText();
    }
    default: return String();
  }
}

Varible &Varible::add(Int n) {
  if (type == VARIBLE_INT) {
    Int i;
    std::memcpy(&i, value, 4);
    i = Int(UInt(i) + UInt(n));  // wraps instead of overflowing
    std::memcpy(value, &i, 4);
  } else if (type == VARIBLE_TEXT || type == VARIBLE_TEXT2) {
    text += n;
  } else {
    return add(Flt(n));
  }
  return *this;
}

Varible &Varible::add(Flt f) {
  if (type == VARIBLE_INT) {
    Int i;
    std::memcpy(&i, value, 4);
    // Added as floats, then truncated: 5 plus 0.7 is stored as 5. A sum outside the Int range is
    // stored as 0.
    Flt sum = Flt(i) + f;
    i = (sum > -2147483648.0f && sum < 2147483648.0f) ? Int(sum) : 0;
    std::memcpy(value, &i, 4);
  } else if (type == VARIBLE_TEXT || type == VARIBLE_TEXT2) {
    text += FormatReal(f, 3);
  } else if (Int n = FloatCount(type)) {
    Flt v[3];
    std::memcpy(v, value, size_t(n) * 4);
    // Each component gets the same amount: (1, 2) plus 0.5 becomes (1.5, 2.5).
    for (Int k = 0; k < n; ++k) v[k] += f;
    std::memcpy(value, v, size_t(n) * 4);
  }
  return *this;
}

Varible &Varible::add(const String &t) {
  if (type == VARIBLE_TEXT || type == VARIBLE_TEXT2) {
    text += t;
    return *this;
  }
  // The parsed number takes the float path even for an int: 5 plus "1.9" is 6.9, stored as 6.
  return add(ParseFloat(t()));
}

Bool Varible::save(File &f) const {
  Int version = 0;
  f.put(&version, 4);
  f.putStr(name);
  f.put(&type, 4);
  if (type == VARIBLE_TEXT) f.putStr(text);
  else f.put(value, ValueBytes(type));
  f.putStr(VaribleTag);
  return true;
}

Bool Varible::load(File &f) {
  // Starts at -1 so that a read which leaves it untouched does not pass for version 0.
  Int version = -1;
  f.get(&version, 4);
  if (version == 0) {
    text.clear();
    f.getStr(name);
    Int t = VARIBLE_NONE;
    f.get(&t, 4);
    // Clears what a longer earlier type left behind the bytes read below.
    std::memset(value, 0, sizeof(value));
    if (t == VARIBLE_TEXT) f.getStr(text);
    else f.get(value, ValueBytes(t));
    type = t;
    if (!f.ok) reset();
  }
  // Checked for every version; with one other than 0, the variable still holds its former content.
  if (!f.getStrEqual(VaribleTag)) {
    LogWarning(String(u"Loading failed at data: ") + VaribleTag);
    return false;
  }
  return true;
}
