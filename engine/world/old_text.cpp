/*
 * Reads 8-bit texts through a zero-terminated buffer, so a text ends at its first zero byte; the
 * target is emptied first and stays empty when the read fails.
 */
#include "engine/world/old_text.h"

#include "engine/core/memc.h"

namespace Ko {
Bool GetStr8Len32(File &f, String &s) {
  UInt n = 0;
  s.clear();
  if (!f.get(&n, 4)) return false;
  if (Long(n) > f.left()) {
    f.ok = false;
    return false;
  }
  Mema<Char8> chars;
  chars.setNum(Int(n) + 1);
  if (n && !f.get(chars.data(), n)) return false;
  chars[Int(n)] = 0;
  s = chars.data();
  return true;
}

Bool GetFixed8(File &f, Int size, String &s) {
  Char8 buffer[kOldFixedTextSize + 1];
  s.clear();
  if (!f.get(buffer, size)) return false;
  buffer[size] = 0;
  s = buffer;
  return true;
}
}  // namespace Ko
