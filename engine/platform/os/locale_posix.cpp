#include "engine/platform/os/locale_posix.h"

#include <locale.h>
#include <wctype.h>

namespace Ko::Platform {
Bool FillCaseTables(Char *lower, Char *upper, Bool *letter) {
  locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  for (UInt c = 0; c < 65536; ++c) {
    if (locale) {
      // A form outside the 16-bit range cannot be stored: the character keeps itself.
      wint_t down = towlower_l(static_cast<wint_t>(c), locale), up = towupper_l(static_cast<wint_t>(c), locale);
      lower[c] = static_cast<Char>(down <= 0xFFFF ? down : c);
      upper[c] = static_cast<Char>(up <= 0xFFFF ? up : c);
      letter[c] = iswalpha_l(static_cast<wint_t>(c), locale) != 0;
    } else {
      Bool big = c >= 'A' && c <= 'Z', small = c >= 'a' && c <= 'z';
      lower[c] = static_cast<Char>(big ? c + 32 : c);
      upper[c] = static_cast<Char>(small ? c - 32 : c);
      letter[c] = big || small;
    }
  }
  if (!locale) return false;
  freelocale(locale);
  return true;
}
}  // namespace Ko::Platform
