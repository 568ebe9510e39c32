#pragma once
// Numbers to text and text to numbers. Each formatter writes into a caller's buffer of 256
// bytes, from its end, and returns the start of the text inside it; none of them allocates.
#include "engine/core/types.h"

namespace Ko {
struct CalcValue;

constexpr Int NumberTextBuffer = 256;

// digits < 0: as many as the value needs; digits >= 0: exactly that many, the lowest ones
// (leading zeros). group > 0: a space between groups of that many digits.
char *FormatInt(Int value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatUInt(UInt value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatLong(Long value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatULong(ULong value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
// Upper-case hexadecimal digits, "0x" first when prefix is set.
char *TextHex(ULong value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0, Bool prefix = false);

// precision > 0: exactly that many decimals; < 0: at most that many, trailing zeros removed;
// clamped to -9 .. 15. Rounds by adding half a unit of the last decimal. Infinities and NaN
// give the static texts "Inf", "-Inf" and "NaN". An integer part too long for the buffer is
// written as a mantissa with an exponent ("1.5e300").
const char *FormatReal(Dbl value, char (&buffer)[NumberTextBuffer], Int precision, Int group = 0);

// Reads one number: spaces, '-', a "0x" or "0b" prefix, digits, and with reals a fraction and
// an 'e' (10^k) or 'p' (2^k) exponent. value becomes an integer, a real, or none when the
// text holds no number. Returns the position after the number, null for a null text.
const Char8 *ParseValue(const Char8 *text, CalcValue &value, Bool reals = true);
const Char *ParseValue(const Char *text, CalcValue &value, Bool reals = true);

// Typed readers: 0 (false) for a text without a number; text after the number is ignored.
Int ParseInt(const Char8 *text);
Int ParseInt(const Char *text);
UInt ParseUInt(const Char *text);
Flt ParseFloat(const Char *text);
Dbl ParseDbl(const Char8 *text);
Dbl ParseDbl(const Char *text);
// True for a non-zero integer or for the whole text "true", case ignored.
Bool ParseBool(const Char *text);
// Their own digit loop: no exponent, wraps on overflow, the fraction only rounds.
Long ParseLong(const Char *text);
ULong ParseULong(const Char *text);
}  // namespace Ko
