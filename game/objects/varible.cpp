/*
 * Holds one value at a time: each set resets the old content, stores the new one as raw bytes or
 * text, and marks its type.
 */
#include "game/objects/varible.h"

using namespace Ko;

Varible &Varible::set(Bool v) {
  reset();
  value[0] = v ? 1 : 0;
  type = VARIBLE_BOOL;
  return *this;
}

Varible &Varible::set(Int v) {
  reset();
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
  // The reset comes before the text is taken over, and the source is left empty.
  reset();
  text = static_cast<String &&>(v);
  v.clear();
  type = VARIBLE_TEXT;
  return *this;
}
