/*
 * Stores event definitions as a flat binary record and reads them back. save writes the version
 * number, the fields in a fixed order and an end tag; load reads the version first and lets it
 * decide which groups of fields to take from the stream. The record carries no field names, so
 * both methods must keep the same order, and a new field needs a higher version in both.
 */
#include "game/script/event_def.h"

#include <cmath>

#include "engine/io/file.h"
#include "game/base/game_log.h"

using namespace Ko;

const Ko::Char8 EventDefModuleName[] = "event";

namespace {
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }
}  // namespace

Bool EventDef::save(File &f) const {
  Put(f, Int(9));
  f.putStr(key);
  f.putStr(name);
  Put(f, weight);
  f.putStr(c_key);
  Put(f, lock);
  Put(f, target);
  f.putStr(extra);
  f.putStr(specific);
  Put(f, ignoreWait);
  // rest is an Int in memory but a Flt in the record, so load has to convert it back.
  Put(f, Flt(rest));
  Put(f, force);
  f.putStr(extraEfect);
  f.putStr(ignore);
  Put(f, showP);
  Put(f, canBeignored);
  Put(f, minFame);
  f.putStr(swName);
  f.putStr(swDesc);
  f.putStr(swIcon);
  f.putStr(cmdIcon);
  // The condition the designer wrote: without it a saved event would always be met.
  f.putStr(condition);
  f.putStr(EventDefModuleName);
  return f.ok;
}

Bool EventDef::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version >= 0 && version <= 9) {
    f.getStr(key);
    f.getStr(name);
    Get(f, weight);
    f.getStr(c_key);
    Get(f, lock);
    if (version >= 1) {
      Get(f, target);
      f.getStr(extra);
      f.getStr(specific);
      Get(f, ignoreWait);
      Flt stored = 0;
      Get(f, stored);
      // Truncated toward zero; a value no integer holds becomes 0.
      rest = std::isfinite(stored) && std::fabs(stored) < 2147483520.0f ? Int(stored) : 0;
    }
    if (version >= 2) Get(f, force);
    if (version >= 3) {
      f.getStr(extraEfect);
      f.getStr(ignore);
    }
    if (version >= 4) Get(f, showP);
    // A version 5 record has 32 more bytes after its two window texts; they are read only to reach
    // the end tag.
    if (version == 5) {
      f.getStr(swName);
      f.getStr(swDesc);
      Byte dropped[32];
      f.get(dropped, sizeof(dropped));
    } else if (version >= 6) {
      if (version >= 7) Get(f, canBeignored);
      if (version >= 8) Get(f, minFame);
      f.getStr(swName);
      f.getStr(swDesc);
      f.getStr(swIcon);
      f.getStr(cmdIcon);
    }
    if (version >= 9) f.getStr(condition);
  }
  String tag = f.getStr();
  // The fields are already overwritten by now, so a false result can leave a partly loaded
  // definition.
  if (!f.ok || !Equal(tag, EventDefModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + EventDefModuleName);
    return false;
  }
  return true;
}
