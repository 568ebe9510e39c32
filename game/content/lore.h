#pragma once
// A gossip of the scenario's lore catalogue.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}
struct ListElm;

struct LoreEntry {
  Ko::String key;
  Ko::String category;  // "lore", "opinion , staff" ...
  Ko::Flt value = 10;
  Ko::String name;  // the gossips editor's list text
  Ko::String text;
  Ko::CacheRef<Ko::Image> icon;

  // The text, the group, then the picture (one reference, unchanged when it is the one held).
  LoreEntry &set(Ko::CacheRef<Ko::Image> picture, Ko::String group, Ko::String gossip);
  // The gossips editor's row: its picture, its name as the text and its key; false, the row
  // unchanged, for no gossip.
  static Ko::Bool toListElm(ListElm &row, const LoreEntry *gossip);
};

// A gossip as the oldest tavern records kept it; read only to be dropped.
struct LegacyGossipRecord {
  Ko::String text;  // the language text of its key
  Ko::Int number = 0;
  Ko::Byte flag = 0;
  Ko::String extra;

  // Version 0 holds a key, a number, a flag and a text; every version ends with the tag
  // "gossip", whose mismatch is logged and fails.
  Ko::Bool load(Ko::File &f);
  // A varint count, then the records, kept nowhere; false when one fails or the stream does.
  static Ko::Bool skipList(Ko::File &f);
};
