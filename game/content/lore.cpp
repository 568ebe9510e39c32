#include "game/content/lore.h"

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/content/tables/lore_table.h"
#include "game/gui/list_elm.h"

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
    gossip.set(CacheRef<Image>(pictures[row.picture - 1]), String(row.category), String(row.text));
  }
}
