/*
 * Copies the ids of the manifest's "Sound" entries into a map once, at construction, so a lookup
 * searches that map and not the whole manifest table.
 */
#include "game/base/sound_ids.h"

#include <cstring>

#include "content/asset_ids.h"
#include "engine/core/exit.h"

using namespace Ko;

namespace {
Int CompareKeys(const String &a, const String &b) { return Compare(a, b, true); }
}  // namespace

SoundIds::SoundIds() : ids_(256, CompareKeys) {
  // If a key came twice, the later id would win.
  for (const AssetIds::Entry &e : AssetIds::Table)
    if (!std::strcmp(e.kind, "Sound")) *ids_.getOrCreate(String(e.key)) = e.id;
}

const UID &SoundIds::operator()(const String &key) const {
  const UID *id = ids_.find(key);
  if (!id) Exit(EmptyString + "The manifest has no Sound \"" + key + "\"");
  return *id;
}
