/*
 * Fills the lore catalogue with the built-in gossips, copies a gossip into a list row, and reads
 * past the gossips of old tavern records. The catalogue goes by gossip key, so filling it again
 * rewrites the same entries. Old records are parsed one by one, because nothing stored tells how
 * long they are.
 */
#include "game/content/lore.h"

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/content/tables/lore_table.h"
#include "game/ai/record_io.h"
#include "game/base/lang_texts.h"
#include "game/content/list_elm.h"
#include "game/base/part_assets.h"

using namespace Ko;

LoreEntry &LoreEntry::set(CacheRef<Image> picture, String group, String gossip) {
  text = std::move(gossip);
  category = std::move(group);
  if (icon.get() != picture.get()) icon = picture;
  return *this;
}

Bool LoreEntry::toListElm(ListElm &row, const LoreEntry *gossip) {
  if (!gossip) return false;
  if (row.image.get() != gossip->icon.get()) row.image = gossip->icon;
  row.text = gossip->name;
  row.key = gossip->key;
  return true;
}

void Scenario::addDefaultLore() {
  static const UID pictures[] = {AssetIds::Image::lore_group1, AssetIds::Image::lore_group2,
                                 AssetIds::Image::lore_group3, AssetIds::Image::lore_group4};
  for (Int i = 0; i < LoreTableCount; ++i) {
    const LoreRow &row = LoreTable[i];
    const String key(row.key);
    LoreEntry &gossip = *lore.getOrCreate(key);
    gossip.key = key;
    // Picture numbers in the table start at 1, so number 3 takes pictures[2]; a number outside 1
    // to 4 would index outside the array.
    gossip.set(CacheRef<Image>(pictures[row.picture - 1]), String(row.category), String(row.text));
  }
}

Bool LegacyGossipRecord::load(File &f) {
  Int version = -1;
  AIRecord::Get(f, version);
  // For a version other than 0 no body is read, so its end tag must follow the version at once.
  if (f.ok && version == 0) {
    const String key = f.getStr();
    text = langTexts.get(key, false);
    AIRecord::Get(f, number);
    AIRecord::Get(f, flag);
    f.getStr(extra);
  }
  return f.ok && ReadEndTag(f, u"gossip");
}

Bool LegacyGossipRecord::skipList(File &f) {
  UInt n = 0;
  f.getUInt(n);
  // A version and the tag's length at least.
  if (!AIRecord::CountFits(f, Long(n), 5)) return false;
  for (UInt i = 0; i < n; ++i) {
    LegacyGossipRecord record;
    if (!record.load(f)) return false;
  }
  return f.ok;
}
