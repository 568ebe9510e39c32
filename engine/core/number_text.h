#pragma once
// Numbers to text. Each formatter writes into a caller's buffer of 256 bytes, from its end,
// and returns the start of the text inside it.
#include "engine/core/types.h"

namespace Ko {
constexpr Int NumberTextBuffer = 256;

// digits < 0: as many as the value needs; digits >= 0: exactly that many (leading zeros).
// group > 0: a space between groups of that many digits.
char *FormatInt(Int value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatUInt(UInt value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatLong(Long value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
char *FormatULong(ULong value, char (&buffer)[NumberTextBuffer], Int digits = -1, Int group = 0);
}  // namespace Ko
