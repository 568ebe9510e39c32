/*
 * Writes and reads one named value as a record that opens with its version and closes with a tag.
 */
#include "game/base/flt32.h"

#include "engine/io/file.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char Flt32Tag[] = u"Flt32";
}

Bool Flt32::save(File &f) const {
  const Int version = 1;
  f.put(&version, 4);
  f.putStr(name);
  f.put(&value, 4);
  const Byte b = flag ? 1 : 0;
  f.put(&b, 1);
  f.putStr(Flt32Tag);
  return f.ok;
}

Bool Flt32::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (f.ok && (version == 0 || version == 1)) {
    f.getStr(name);
    f.get(&value, 4);
    // A version 0 record has no flag byte, so flag keeps the value it had before the call.
    if (version == 1) {
      Byte b = 0;
      f.get(&b, 1);
      flag = b != 0;
    }
  }
  if (f.ok && f.getStrEqual(Flt32Tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + Flt32Tag);
  return false;
}
