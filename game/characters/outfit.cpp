/*
 * Stores mesh entries as versioned records closed by a tag, singly or as a list led by a count.
 * Once LoadOutfits() has accepted the count, the given list ends up either complete or empty.
 */
#include "game/characters/outfit.h"

#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char Tag[] = u"Outfit";
// A record of an unknown version: its version and an empty tag.
constexpr Int LeastOutfit = 4 + LeastText;
}  // namespace

Outfit &Outfit::set(const UID &mesh, Int part_bits, Int layer_number, Bool enabled_flag, Flt entry_weight) {
  meshId = mesh;
  parts = part_bits;
  layer = layer_number;
  enabled = enabled_flag;
  weight = entry_weight;
  return *this;
}

Bool Outfit::save(File &f) const {
  const Int version = 2;
  Put(f, version);
  Put(f, parts);
  Put(f, layer);
  Put(f, enabled);
  Put(f, meshId);
  f.putStr(Tag);
  return f.ok;
}

Bool Outfit::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && (version == 1 || version == 2)) {
    Get(f, parts);
    Get(f, layer);
    // A version 1 record has no enabled flag between layer and mesh id, so the entry keeps the
    // value it had.
    if (version == 2) Get(f, enabled);
    Get(f, meshId);
  }
  return ReadEndTag(f, Tag);
}

Bool SaveOutfits(File &f, const Memc<Outfit> &outfits) {
  f.putUInt(UInt(outfits.count()));
  for (Int i = 0; i < outfits.count(); ++i)
    if (!outfits[i].save(f)) return false;
  return f.ok;
}

Bool LoadOutfits(File &f, Memc<Outfit> &outfits) {
  UInt count = 0;
  f.getUInt(count);
  // Checked before the list is cleared, so a refused count leaves the old outfits in place, with
  // the stream marked as failed for whoever reads on.
  if (!CountFits(f, Long(count), LeastOutfit)) {
    f.ok = false;
    LogWarning(String(u"Loading failed at data: ") + Tag);
    return false;
  }
  outfits.clear();
  for (UInt i = 0; i < count; ++i)
    if (!outfits.New().load(f)) {
      outfits.clear();
      return false;
    }
  if (f.ok) return true;
  outfits.clear();
  return false;
}
