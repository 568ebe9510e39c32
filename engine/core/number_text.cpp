#include "engine/core/number_text.h"

namespace Ko {
namespace {
Int Min(Int a, Int b) { return a < b ? a : b; }

// Writes the decimal digits of a magnitude right to left, the last byte of the buffer holding the terminator.
char *WriteDecimal(ULong magnitude, bool negative, char *buffer, Int room, Int digits, Int group) {
  char *p = buffer + NumberTextBuffer - 1;
  *p = 0;
  if (group > 0) room = group * room / (group + 1);
  if (digits < 0 && magnitude == 0) {
    *--p = '0';
  } else {
    Int counter = group + 1;
    Int todo = digits < 0 ? room : Min(room, digits);
    for (Int written = 0; written < todo; ++written) {
      if (digits < 0 && magnitude == 0) break;
      if (group > 0 && --counter == 0) {
        *--p = ' ';
        counter = group;
      }
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    }
  }
  if (negative) *--p = '-';
  return p;
}

}  // namespace

char *FormatInt(Int value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  ULong magnitude = value < 0 ? ULong(-Long(value)) : ULong(value);
  return WriteDecimal(magnitude, value < 0, buffer, 254, digits, group);
}

char *FormatUInt(UInt value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  return WriteDecimal(value, false, buffer, 255, digits, group);
}

char *FormatLong(Long value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  ULong magnitude = value < 0 ? ULong(0) - ULong(value) : ULong(value);
  return WriteDecimal(magnitude, value < 0, buffer, 254, digits, group);
}

char *FormatULong(ULong value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  return WriteDecimal(value, false, buffer, 255, digits, group);
}
}  // namespace Ko
