// Upgrades: set-up from the catalogue, buying and applying, their texts and the "Upgrade" record.
#include "game/tavern/upgrade.h"

#include <cstdlib>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_traits.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Closes a saved record; load compares it to tell a complete record from one read out of step.
constexpr const Char *UpgradeTag = u"Upgrade";

Bool Failed() {
  LogWarning(String(u"Loading failed at data: ") + UpgradeTag);
  return false;
}
}  // namespace

Upgrade &Upgrade::setup(const UID &boughtIcon, const UID &dimIcon, const VecI2 &at) {
  icon2 = dimIcon;
  icon = boughtIcon;
  cell = at;
  frame = AssetIds::Image::upgrade_frame;
  frameBought = AssetIds::Image::upgrade_frameBought;
  image4 = AssetIds::Image::upgrade_image4;
  return *this;
}

// The bound is earned against spent: with 3 earned, buying works while 0 to 2 are spent. applyNow
// raises the spent count without a test, so the check has to come first.
void Upgrade::buy() {
  if (locked || hidden) return;
  if (tavernState.upgradePointsSpent >= tavernState.upgradePointsEarned) return;
  applyNow();
}

void Upgrade::applyNow() {
  // Has to precede the script: once that has run, this record may be gone and none of its members
  // may be touched.
  bought = 1;
  // The script may change the catalogue this record lives in: what follows reads only copies.
  const VecI2 at = cell;
  {
    Script run;
    run.key = key;
    run.name = key;
    run.source = String8(script);
    run.run();
  }
  ++tavernState.upgradePointsSpent;
  for (Int i = 0; i < scenario.upgrades.count(); ++i) {
    Upgrade &u = scenario.upgrades[i];
    const Int dx = std::abs(u.cell.x - at.x), dy = std::abs(u.cell.y - at.y);
    // The eight cells around count, diagonals included, but not the own cell. From (2, 3), a node
    // at (3, 4) has dx 1 and dy 1 and is revealed; one at (4, 3) has dx 2 and stays as it was. A
    // locked node loses only its hidden flag, so buy still refuses it.
    if (dx <= 1 && dy <= 1 && (dx || dy)) u.hidden = 0;
  }
}

void applyUpgradeTexts() {
  for (Int i = 0; i < scenario.upgrades.count(); ++i) {
    Upgrade &u = scenario.upgrades[i];
    const String base = String(u"upgrades.") + u.key;
    u.name = langTexts.get(base + u"@Name", false);
    u.desc = langTexts.get(base + u"@Desc", false);
  }
}

Bool Upgrade::save(File &f) const {
  const Int version = 0;
  f.put(&version, 4);
  f.put(&cell.x, 4);
  f.put(&cell.y, 4);
  f.put(&locked, 1);
  f.put(&bought, 1);
  f.put(&hidden, 1);
  f.putStr(name);
  f.putStr(desc);
  f.put(&number, 4);
  f.putStr(script);
  // The order of this list is part of the format; load goes through the same one.
  for (const CacheRef<Image> *image : {&icon, &icon2, &image3, &image4, &frame, &frameBought}) f.putUID(image->id());
  const Int n = texts.count();
  f.put(&n, 4);
  for (Int i = 0; i < n; ++i) f.putStr(texts[i]);
  f.putStr(UpgradeTag);
  return f.ok;
}

Bool Upgrade::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (version == 0) {
    f.get(&cell.x, 4);
    f.get(&cell.y, 4);
    f.get(&locked, 1);
    f.get(&bought, 1);
    f.get(&hidden, 1);
    f.getStr(name);
    f.getStr(desc);
    f.get(&number, 4);
    f.getStr(script);
    for (CacheRef<Image> *image : {&icon, &icon2, &image3, &image4, &frame, &frameBought}) {
      // The id is read in any case to move the stream on, but after a short read the image is left
      // as it was.
      const UID id = f.getUID();
      if (f.ok) SetStoredImage(*image, id);
    }
    texts.clear();
    Int n = -1;
    f.get(&n, 4);
    // Every text takes at least its length byte.
    if (!f.ok || n < 0 || Long(n) > f.left()) {
      f.ok = false;
      return Failed();
    }
    for (Int i = 0; i < n && f.ok; ++i) f.getStr(texts.New());
  }
  String tag;
  f.getStr(tag);
  if (!f.ok || !Equal(tag, UpgradeTag)) return Failed();
  return true;
}
