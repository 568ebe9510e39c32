/*
 * Writes and reads recipes as versioned records, each starting with a version number and ending
 * with a text tag that the loader checks. The order of the calls in save is the format, so load
 * has to read in the same order and step over what older versions kept in between. A recipe's
 * record contains its extra record, and the catalogue puts a count and the map keys around the
 * recipes.
 */
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/base/part_assets.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/ai/record_io.h"

using namespace Ko;

namespace {
const Char RecipeTag[] = u"recipe";
const Char ExtraTag[] = u"recipeExtraData";
// Also the highest version load accepts: a new field needs a higher number here and a branch for
// it in load, or older files would be read out of step.
constexpr Int RecipeVersion = 12;

using AIRecord::Get;
using AIRecord::GetTexts;
using AIRecord::Put;
using AIRecord::PutTexts;

constexpr auto Fits = AIRecord::CountFits;

// Obsolete fields, read and dropped.
void Skip(File &f, Int bytes) {
  Byte skipped[16];
  // Reads in blocks of at most 16 bytes, so 20 bytes go as 16 and then 4.
  for (; bytes > 0; bytes -= 16) f.get(skipped, bytes < 16 ? bytes : 16);
}


void GetTags(File &f, Map<String, Varible> &tags) {
  tags.clear();
  Int n = 0;
  Get(f, n);
  // A tag is at least its name and a versioned value.
  if (!Fits(f, n, 1 + 4)) return;
  for (Int i = 0; i < n && f.ok; ++i) {
    String name = f.getStr();
    if (!f.ok || !tags.getOrCreate(name)->load(f)) break;
  }
  // When the file itself fails, the tags read so far are dropped too.
  if (!f.ok) tags.clear();
}
}  // namespace

Bool RecipeExtra::save(File &f) const {
  Put(f, Int(2));
  Put(f, eatBit1);
  Put(f, eatBit2);
  Put(f, vessel);
  // The ids go out in this order, not that of the struct; load walks the same list, so the two
  // must change together.
  for (const UID *id : {&modelC, &eatModel, &cookAnimationId, &cookHeldModel, &cookSlotModel, &modelF}) f.put(id, 16);
  f.putStr(ExtraTag);
  return f.ok;
}

Bool RecipeExtra::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version == 1 || version == 2) {
    Get(f, eatBit1);
    Get(f, eatBit2);
    if (version == 2) Get(f, vessel);
    for (UID *id : {&modelC, &eatModel, &cookAnimationId, &cookHeldModel, &cookSlotModel, &modelF}) f.get(id, 16);
  }
  return ReadEndTag(f, ExtraTag);
}

Bool Recipe::save(File &f) const {
  Put(f, RecipeVersion);
  f.putStr(key);
  PutImageId(f, icon);
  f.putStr(secondText);
  Put(f, number);
  Put(f, rarity);
  Put(f, kind);
  Put(f, tier);
  Put(f, Int(tags.count()));
  for (Int i = 0; i < tags.count(); ++i) {
    f.putStr(tags.key(i));
    tags[i].save(f);
  }
  Put(f, price);
  Put(f, time);
  Put(f, dirt);
  Put(f, locked);
  f.putStr(equipment);
  f.putStr(likedBy);
  f.putStr(region);
  f.putStr(effect);
  PutTexts(f, ingredients);
  PutTexts(f, sets);
  f.putStr(cookAnimation);
  extra.save(f);
  Put(f, onMenu);
  // The player's and the designer's own name, and the illegal flag.
  f.putStr(customName);
  Put(f, illegal);
  f.putStr(RecipeTag);
  return f.ok;
}

Bool Recipe::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version >= 1 && version <= RecipeVersion) {
    f.getStr(key);
    if (version == 1) f.getStr();
    GetImageId(f, icon);
    f.getStr(secondText);
    Get(f, number);
    Get(f, rarity);
    Get(f, kind);
    Get(f, tier);
    // Versions 1 and 2 have 8 bytes where the tags now stand; versions 3 and 4 have the tags
    // followed by 4 bytes.
    if (version <= 2) {
      Skip(f, 8);
    } else {
      GetTags(f, tags);
      if (version <= 4) Skip(f, 4);
    }
    Get(f, price);
    Get(f, time);
    Get(f, dirt);
    Get(f, locked);
    f.getStr(equipment);
    if (version >= 4) {
      f.getStr(likedBy);
      f.getStr(region);
      f.getStr(effect);
    }
    GetTexts(f, ingredients);
    if (version >= 6) GetTexts(f, sets);
    if (version == 6) Skip(f, 4 + 16);
    // Version 9 passes this block and the next two, dropping 16, 56 and 32 bytes, with the
    // animation key read after the first 16.
    if (version >= 7 && version <= 9) {
      Skip(f, 16);
      f.getStr(cookAnimation);
    }
    if (version >= 8 && version <= 9) {
      Skip(f, 16);
      Skip(f, 16);
      Skip(f, 8);
      Skip(f, 16);
    }
    if (version == 9) {
      Skip(f, 16);
      Skip(f, 16);
    }
    if (version >= 10) {
      f.getStr(cookAnimation);
      // A damaged extra record keeps what it read; the recipe's own tag decides.
      extra.load(f);
    }
    if (version >= 11) Get(f, onMenu);
    if (version >= 12) {
      f.getStr(customName);
      Get(f, illegal);
    }
  }
  return ReadEndTag(f, RecipeTag);
}

Bool saveRecipeCatalogue(File &f, const Map<String, Recipe> &recipes) {
  Put(f, Int(recipes.count()));
  for (Int i = 0; i < recipes.count() && f.ok; ++i) {
    f.putStr(recipes.key(i));
    if (!recipes[i].save(f)) return false;
  }
  return f.ok;
}

Bool loadRecipeCatalogue(File &f, Map<String, Recipe> &recipes) {
  recipes.clear();
  Int n = 0;
  Get(f, n);
  // An entry is at least its key, a version, its own key and its tag.
  if (!Fits(f, n, 1 + 4 + 1 + 7)) return false;
  for (Int i = 0; i < n; ++i) {
    String key = f.getStr();
    if (!f.ok) return false;
    // A key that occurs twice loads into the same recipe. The key set here is replaced by the one
    // stored in the record once load reads it.
    Recipe &r = *recipes.getOrCreate(key);
    r.key = key;
    if (!r.load(f)) return false;
  }
  return f.ok;
}
