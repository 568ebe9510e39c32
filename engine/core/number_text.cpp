#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <type_traits>

#include "engine/core/calc.h"
#include "engine/core/chars.h"

namespace Ko {
namespace {
const char Digits[] = "0123456789ABCDEF";

Long Min(Long a, Long b) { return a < b ? a : b; }

// Writes the digits of a magnitude right to left, ending before `end`. digits < 0: as many as
// the value needs; otherwise exactly min(room, digits). group > 0 puts a space between groups
// of that many digits, counted from the lowest, and keeps room for the spaces. Returns the start.
char *WriteDigits(ULong magnitude, UInt base, char *end, Long room, Long digits, Long group) {
  char *p = end;
  if (group > 0) room = group * room / (group + 1);
  if (digits < 0 && magnitude == 0) {
    *--p = '0';
    return p;
  }
  Long counter = group + 1;
  Long todo = digits < 0 ? room : Min(room, digits);
  for (Long written = 0; written < todo; ++written) {
    if (digits < 0 && magnitude == 0) break;
    if (group > 0 && --counter == 0) {
      *--p = ' ';
      counter = group;
    }
    *--p = Digits[magnitude % base];
    magnitude /= base;
  }
  return p;
}

// The terminator at the last byte, the digits before it.
char *WriteNumber(ULong magnitude, Bool negative, UInt base, char *buffer, Long room, Int digits, Int group) {
  char *end = buffer + NumberTextBuffer - 1;
  *end = 0;
  char *p = WriteDigits(magnitude, base, end, room, digits, group);
  if (negative) *--p = '-';
  return p;
}

// The point of a real sits in the middle of the buffer; its integer part may fill the bytes
// before it except the first (the sign) and one spare.
constexpr Int RealPoint = 128;
constexpr Int RealIntegerRoom = 126;

// Decimals of f (0 <= f < 1) after the point; returns the end, the point itself when none
// were written.
char *WriteDecimals(Dbl f, Int precision, Int n, Int group, char *point) {
  char *p = point;
  if (n <= 0) return p;
  if (precision < 0) {
    UInt v = UInt(std::trunc(f * std::pow(10.0, n)));
    if (!v) return p;
    char digits[9];
    for (Int k = n; k-- > 0;) digits[k] = char('0' + v % 10), v /= 10;
    Int keep = n;
    while (digits[keep - 1] == '0') --keep;  // v is not 0, so a digit other than '0' stops it
    *p++ = '.';
    for (Int k = 0; k < keep; ++k) *p++ = digits[k];
    return p;
  }
  char digits[15];
  if (n <= 9) {
    UInt v = UInt(std::trunc(f * std::pow(10.0, n)));
    for (Int k = n; k-- > 0;) digits[k] = char('0' + v % 10), v /= 10;
  } else {
    for (Int k = 0; k < n; ++k) {
      f = (f - std::floor(f)) * 10;
      digits[k] = char('0' + Int(std::trunc(f)) % 10);
    }
  }
  *p++ = '.';
  for (Int k = 0; k < n; ++k) {
    if (group > 0 && k > 0 && k % group == 0) *p++ = ' ';
    *p++ = digits[k];
  }
  return p;
}

// Integer digits of r > 4294967295.5 before the point, a tenth at a time. Returns the start,
// or null when the integer part does not fit the room.
char *WriteLargeInteger(Dbl r, Int group, char *point) {
  char *p = point;
  Dbl h = std::trunc(r);
  Long counter = Long(group) + 1;
  while (h != 0) {
    if (point - p >= RealIntegerRoom) return nullptr;
    if (group > 0 && --counter == 0) {
      *--p = ' ';
      counter = group;
      if (point - p >= RealIntegerRoom) return nullptr;
    }
    h *= 0.1;
    Int digit = Int(std::trunc((h - std::floor(h)) * 10 + 0.5));
    *--p = char('0' + (digit > 9 ? 9 : digit));
    h = std::trunc(h);
  }
  return p;
}

// A value whose integer part does not fit: a mantissa in [1, 10) with the same decimals, then
// "e" and the decimal exponent, a form the number reader reads back.
char *WriteScientific(Dbl a, Int precision, Int n, Int group, char *point) {
  Dbl half = 0.5 * std::pow(0.1, n);
  Int exponent = Int(std::floor(std::log10(a)));
  Dbl m = a / std::pow(10.0, exponent);
  if (m >= 10) m /= 10, ++exponent;
  if (m < 1) m *= 10, --exponent;
  if (m + half >= 10) m /= 10, ++exponent;  // 9.9996 would round to "10.000"
  Dbl r = m + half;
  char *end = WriteDecimals(r - std::floor(r), precision, n, group, point);
  char *p = WriteDigits(UInt(std::trunc(r)), 10, point, RealIntegerRoom, -1, group);
  *end++ = 'e';
  char digits[12];
  Int count = 0;
  for (Int e = exponent; e; e /= 10) digits[count++] = char('0' + e % 10);
  while (count) *end++ = digits[--count];
  *end = 0;
  return p;
}

Int DigitValue(UInt c) {
  if (c >= '0' && c <= '9') return Int(c - '0');
  if (c >= 'a' && c <= 'f') return Int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return Int(c - 'A' + 10);
  return 99;
}

template <typename C> UInt Unit(C c) { return static_cast<std::make_unsigned_t<C>>(c); }

// Skips spaces and reads the sign and the base prefix.
template <typename C> const C *ReadStart(const C *t, Bool &negative, UInt &base) {
  while (*t == ' ') ++t;
  negative = *t == '-';
  if (negative) ++t;
  base = 10;
  if (t[0] == '0') {
    if (t[1] == 'x' || t[1] == 'X') base = 16, t += 2;
    else if (t[1] == 'b' || t[1] == 'B') base = 2, t += 2;
  }
  return t;
}

// Exponents far past the range of a double all give infinity or 0; the cap keeps the digit
// loop from overflowing.
constexpr Int ExponentCap = 100000;
// Significant digits kept for the conversion: more than a double ever needs to round right.
// Past them only whether any further digit is non-zero counts.
constexpr Int KeptDigits = 800;

// The real that the mantissa text [p, end) (digits of the base and at most one '.') stands for,
// times 10^k (decimal_exponent) or 2^k, correctly rounded.
template <typename C> Dbl RoundedReal(const C *p, const C *end, UInt base, Bool decimal_exponent, Int k) {
  char digits[KeptDigits + 1];
  Int n = 0;
  Long scale = 0;  // the last kept digit's place, in powers of the base
  Bool point = false, sticky = false;
  for (; p < end; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    Int d = DigitValue(Unit(*p));
    if (n == 0 && d == 0) {
      if (point) --scale;
    } else if (n < KeptDigits) {
      digits[n++] = Digits[d];
      if (point) --scale;
    } else {
      if (!point) ++scale;
      if (d) sticky = true;
    }
  }
  if (n == 0) return 0;
  if (sticky) {
    digits[n++] = '1';
    --scale;
  }
  char text[KeptDigits + 64];
  char *t = text;
  std::chars_format format;
  Long exponent, top;  // top: the leading digit's place, in the exponent's unit
  Dbl result = 0;
  if (base == 10) {
    std::memcpy(t, digits, size_t(n));
    t += n;
    *t++ = 'e';
    exponent = scale + (decimal_exponent ? k : 0);
    top = n + exponent;
    format = std::chars_format::scientific;
  } else {
    if (base == 2) {
      // Bits become hexadecimal digits, the first one filled with leading zeros.
      Int pad = (4 - n % 4) % 4, value = 0;
      for (Int i = -pad; i < n; ++i) {
        value = value * 2 + (i >= 0 ? digits[i] - '0' : 0);
        if ((i + pad) % 4 == 3) {
          *t++ = Digits[value];
          value = 0;
        }
      }
      exponent = scale;
      top = n + scale;
    } else {
      std::memcpy(t, digits, size_t(n));
      t += n;
      exponent = 4 * scale;
      top = 4 * (n + scale);
    }
    *t++ = 'p';
    exponent += k;
    top += k;
    format = std::chars_format::hex;
  }
  t = std::to_chars(t, text + sizeof text, exponent).ptr;
  std::from_chars_result r = std::from_chars(text, t, result, format);
  if (r.ec == std::errc::result_out_of_range) result = top > 0 ? HUGE_VAL : 0.0;
  if (base == 10 && !decimal_exponent && k) result = std::ldexp(result, k);
  return result;
}

template <typename C> const C *ParseValueText(const C *t, CalcValue &value, Bool reals) {
  value.setNone();
  if (!t) return nullptr;
  Bool negative;
  UInt base;
  t = ReadStart(t, negative, base);
  const C *mantissa = t, *mantissa_end = nullptr;
  enum { MODE_NONE, MODE_INT, MODE_REAL } mode = MODE_NONE;
  ULong integer = 0;
  Bool fraction = false, decimal_exponent = true;
  Int exponent = 0;
  for (;; ++t) {
    UInt c = Unit(*t);
    UInt d = UInt(DigitValue(c));
    if (d < base) {
      if (mode == MODE_REAL) continue;
      if (integer > (~ULong(0) - d) / base) {
        mode = MODE_REAL;  // past 64 bits the number goes on as a real
      } else {
        mode = MODE_INT;
        integer = integer * base + d;
      }
      continue;
    }
    if (!reals) break;
    if (c == '.') {
      if (fraction) break;
      mode = MODE_REAL;
      fraction = true;
      continue;
    }
    if ((c == 'e' || c == 'E') && base != 16) decimal_exponent = true;
    else if (c == 'p' || c == 'P') decimal_exponent = false;
    else break;
    mode = MODE_REAL;
    mantissa_end = t;
    ++t;
    Bool exponent_negative = *t == '-';
    if (*t == '+' || *t == '-') ++t;
    Int k = 0;
    for (; *t >= '0' && *t <= '9'; ++t)
      if (k < ExponentCap) k = k * 10 + Int(*t - '0');
    exponent = exponent_negative ? -k : k;
    break;
  }
  constexpr ULong Top = ULong(1) << 63;
  if (mode == MODE_INT) {
    if (reals && (negative ? integer > Top : integer >= Top)) {
      value.setReal(negative ? -Dbl(integer) : Dbl(integer));
    } else {
      value.setInt(Long(negative ? ULong(0) - integer : integer));
    }
  } else if (mode == MODE_REAL) {
    Dbl real = RoundedReal(mantissa, mantissa_end ? mantissa_end : t, base, decimal_exponent, exponent);
    value.setReal(negative ? -real : real);
  }
  return t;
}

template <typename C> CalcValue Parsed(const C *text) {
  CalcValue value;
  ParseValueText(text, value, true);
  return value;
}

template <typename C> ULong ParseLongText(const C *t) {
  if (!t) return 0;
  Bool negative;
  UInt base;
  t = ReadStart(t, negative, base);
  ULong integer = 0;
  Dbl fraction = 0, scale = 1;
  Bool point = false;
  for (;; ++t) {
    UInt c = Unit(*t);
    UInt d = UInt(DigitValue(c));
    if (d < base) {
      if (point) {
        scale /= base;
        fraction += d * scale;
      } else {
        integer = integer * base + d;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (fraction >= 0.5) ++integer;
  return negative ? ULong(0) - integer : integer;
}
}  // namespace

char *FormatInt(Int value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  ULong magnitude = value < 0 ? ULong(0) - ULong(Long(value)) : ULong(value);
  return WriteNumber(magnitude, value < 0, 10, buffer, 254, digits, group);
}

char *FormatUInt(UInt value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  return WriteNumber(value, false, 10, buffer, 255, digits, group);
}

char *FormatLong(Long value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  ULong magnitude = value < 0 ? ULong(0) - ULong(value) : ULong(value);
  return WriteNumber(magnitude, value < 0, 10, buffer, 254, digits, group);
}

char *FormatULong(ULong value, char (&buffer)[NumberTextBuffer], Int digits, Int group) {
  return WriteNumber(value, false, 10, buffer, 255, digits, group);
}

char *TextHex(ULong value, char (&buffer)[NumberTextBuffer], Int digits, Int group, Bool prefix) {
  char *p = WriteNumber(value, false, 16, buffer, 253, digits, group);
  if (prefix) {
    *--p = 'x';
    *--p = '0';
  }
  return p;
}

const char *FormatReal(Dbl x, char (&buffer)[NumberTextBuffer], Int precision, Int group) {
  if (std::isinf(x)) return x >= 0 ? "Inf" : "-Inf";
  if (std::isnan(x)) return "NaN";
  if (precision < -9) precision = -9;
  if (precision > 15) precision = 15;
  Int n = precision < 0 ? -precision : precision;
  Dbl a = std::fabs(x);
  Dbl r = a + 0.5 * std::pow(0.1, n);  // the one rounding step: halves go away from zero
  char *point = buffer + RealPoint;
  char *end = WriteDecimals(r - std::floor(r), precision, n, group, point);
  *end = 0;
  char *p;
  if (r <= 4294967295.5) {
    UInt v = UInt(std::trunc(r));
    if (v == 0 && end == point) {  // nothing but a zero integer part: no sign either
      point[-1] = '0';
      return point - 1;
    }
    p = WriteDigits(v, 10, point, RealIntegerRoom, -1, group);
  } else {
    p = WriteLargeInteger(r, group, point);
    if (!p) p = WriteScientific(a, precision, n, group, point);
  }
  if (x < 0) *--p = '-';
  return p;
}

const Char8 *ParseValue(const Char8 *text, CalcValue &value, Bool reals) { return ParseValueText(text, value, reals); }
const Char *ParseValue(const Char *text, CalcValue &value, Bool reals) { return ParseValueText(text, value, reals); }

Int ParseInt(const Char8 *text) { return Parsed(text).asInt(); }
Int ParseInt(const Char *text) { return Parsed(text).asInt(); }
UInt ParseUInt(const Char *text) { return Parsed(text).asUInt(); }
Flt ParseFloat(const Char *text) { return Parsed(text).asFlt(); }
Dbl ParseDbl(const Char8 *text) { return Parsed(text).asDbl(); }
Dbl ParseDbl(const Char *text) { return Parsed(text).asDbl(); }

Bool ParseBool(const Char *text) {
  if (ParseInt(text)) return true;
  return text && Compare(text, "true") == 0;
}

Long ParseLong(const Char *text) { return Long(ParseLongText(text)); }
ULong ParseULong(const Char *text) { return ParseLongText(text); }
}  // namespace Ko
