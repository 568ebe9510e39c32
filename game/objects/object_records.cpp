/*
 * Writes and reads the two records as a version number, their stored fields and an end tag, which
 * shows that the reader stopped where the writer did.
 */
#include "game/objects/object_records.h"

#include "engine/io/file.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char BurningTag[] = u"burningObject";
}

Bool BurningObject::save(File &f) const {
  Int version = 1;
  f.put(&version, 4);
  f.put(&interval, 4);
  f.put(&lastTick, 4);
  f.put(&damageRate, 4);
  f.put(&spreadChance, 4);
  f.put(&spreadRadius, 4);
  f.put(&lossChance, 4);
  f.putStr(BurningTag);
  return f.ok;
}

Bool BurningObject::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  if (version == 1) {
    // The six floats must keep the order in which save writes them. They go through a scratch
    // array, so a short read leaves the fields unchanged; an unknown version reads none and goes
    // straight to the tag.
    Flt v[6];
    if (f.get(v, sizeof(v))) {
      interval = v[0];
      lastTick = v[1];
      damageRate = v[2];
      spreadChance = v[3];
      spreadRadius = v[4];
      lossChance = v[5];
    }
  }
  if (!f.ok || !f.getStrEqual(BurningTag)) {
    LogWarning(String(u"Loading failed at data: ") + BurningTag);
    return false;
  }
  return true;
}

namespace {
const Char ProductionTag[] = u"ProductionInfo";
}

Bool ProductionInfo::save(File &f) const {
  Int version = 1;
  f.put(&version, 4);
  f.putStr(ProductionTag);
  return f.ok;
}

Bool ProductionInfo::load(File &f) {
  *this = ProductionInfo();
  Int version = 0;
  f.get(&version, 4);
  if (!f.ok || !f.getStrEqual(ProductionTag)) {
    LogWarning(String(u"Loading failed at data: ") + ProductionTag);
    return false;
  }
  return true;
}
