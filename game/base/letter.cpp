/*
 * Serialises a letter to a file and back.
 */
#include "game/base/letter.h"

#include "engine/io/file.h"

using namespace Ko;

Bool Letter::save(File &f) const {
  f.putStr(key);
  f.put(&flag1, 1);
  f.put(&flag2, 1);
  return f.ok;
}

Bool Letter::load(File &f) {
  // Reads must keep the order save writes.
  f.getStr(key);
  f.get(&flag1, 1);
  f.get(&flag2, 1);
  return f.ok;
}
