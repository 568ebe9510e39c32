/*
 * Holds the table of trait kinds and the code that gives a trait its level, text and icon and
 * stores it. buildObjectTraitCatalogue turns the table into definitions found by name, and it must
 * run before setLevel or levelText can give a result other than the fallback. A trait keeps only
 * its name and level as the key to its definition. Saved traits carry a version and an end tag,
 * and loadTraitMap reads a whole set with the names stored in front.
 */
#include "game/objects/object_traits.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/objects/object_base.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char TraitTag[] = u"ObjectTraits";

// One trait: its name, number, and the text keys and icons of levels -3, -2, -1, 1, 2, 3.
struct TraitRow {
  const Char *name;
  // GameObject::setKey switches on this number, so a change here must be made there too. Kinds 4
  // and 5 set no factor there.
  Int kind;
  const Char *keys[6];
  // Six entries, because level 0 has neither text nor icon; the catalogue adds the empty middle
  // one.
  UID icons[6];
};

namespace I = AssetIds::Image;
const TraitRow TraitRows[] = {
    {u"fancy",
     6,
     {u"ObjectTrait.Ugly3"_tk, u"ObjectTrait.Ugly2"_tk, u"ObjectTrait.Ugly1"_tk, u"ObjectTrait.Fancy1"_tk, u"ObjectTrait.Fancy2"_tk,
      u"ObjectTrait.Fancy3"_tk},
     {I::trait_Ugly3, I::trait_Ugly2, I::trait_Ugly1, I::trait_Fancy1, I::trait_Fancy2, I::trait_Fancy3}},
    {u"comfy",
     7,
     {u"ObjectTrait.Bulky3"_tk, u"ObjectTrait.Bulky2"_tk, u"ObjectTrait.Bulky1"_tk, u"ObjectTrait.Comfy1"_tk, u"ObjectTrait.Comfy2"_tk,
      u"ObjectTrait.Comfy3"_tk},
     {I::trait_Bulky3, I::trait_Bulky2, I::trait_Bulky1, I::trait_Comfy1, I::trait_Comfy2, I::trait_Comfy3}},
    {u"cleaning",
     1,
     {u"ObjectTrait.Messy3"_tk, u"ObjectTrait.Messy2"_tk, u"ObjectTrait.Messy1"_tk, u"ObjectTrait.Tidy1"_tk, u"ObjectTrait.Tidy2"_tk,
      u"ObjectTrait.Tidy3"_tk},
     {I::trait_Messy3, I::trait_Messy2, I::trait_Messy1, I::trait_Tidy1, I::trait_Tidy2, I::trait_Tidy3}},
    {u"quality",
     4,
     {u"ObjectTrait.Bad3"_tk, u"ObjectTrait.Bad2"_tk, u"ObjectTrait.Bad1"_tk, u"ObjectTrait.Good1"_tk, u"ObjectTrait.Good2"_tk,
      u"ObjectTrait.Good3"_tk},
     {I::trait_Bad3, I::trait_Bad2, I::trait_Bad1, I::trait_Good1, I::trait_Good2, I::trait_Good3}},
    {u"durability",
     2,
     {u"ObjectTrait.Fragile3"_tk, u"ObjectTrait.Fragile2"_tk, u"ObjectTrait.Fragile1"_tk, u"ObjectTrait.Durable1"_tk,
      u"ObjectTrait.Durable2"_tk, u"ObjectTrait.Durable3"_tk},
     {I::trait_Fragile3, I::trait_Fragile2, I::trait_Fragile1, I::trait_Durable1, I::trait_Durable2,
      I::trait_Durable3}},
    {u"speed",
     3,
     {u"ObjectTrait.Slow3"_tk, u"ObjectTrait.Slow2"_tk, u"ObjectTrait.Slow1"_tk, u"ObjectTrait.Fast1"_tk, u"ObjectTrait.Fast2"_tk,
      u"ObjectTrait.Fast3"_tk},
     {I::trait_Slow3, I::trait_Slow2, I::trait_Slow1, I::trait_Fast1, I::trait_Fast2, I::trait_Fast3}},
    {u"danger",
     5,
     {u"ObjectTrait.Dangerous3"_tk, u"ObjectTrait.Dangerous2"_tk, u"ObjectTrait.Dangerous1"_tk, u"ObjectTrait.Safe1"_tk,
      u"ObjectTrait.Safe2"_tk, u"ObjectTrait.Safe3"_tk},
     {I::trait_Dangerous3, I::trait_Dangerous2, I::trait_Dangerous1, I::trait_Safe1, I::trait_Safe2, I::trait_Safe3}},
    {u"efficient",
     8,
     {u"ObjectTrait.Inefficient3"_tk, u"ObjectTrait.Inefficient2"_tk, u"ObjectTrait.Inefficient1"_tk,
      u"ObjectTrait.Economical1"_tk, u"ObjectTrait.Economical2"_tk, u"ObjectTrait.Economical3"_tk},
     {I::trait_Inefficient3, I::trait_Inefficient2, I::trait_Inefficient1, I::trait_Economical1,
      I::trait_Economical2, I::trait_Economical3}},
};

const ObjectTraitDef *Definition(const String &name) { return objectTraitCatalogue.find(name); }

Bool InRange(Int level) { return level >= TraitLevelMin && level <= TraitLevelMax; }

}  // namespace

void buildObjectTraitCatalogue() {
  for (const TraitRow &row : TraitRows) {
    // Building again reuses the entries, and the clears below keep their lists from growing.
    ObjectTraitDef &def = *objectTraitCatalogue.getOrCreate(String(row.name));
    def.name = row.name;
    def.icons.clear();
    for (Int i = 0; i < 3; ++i) def.icons.add(row.icons[i]);
    // Stands for level 0, so that level minus the lowest level is the index: -3 gives 0, 0 gives 3
    // and 2 gives 5.
    def.icons.add(UID());
    for (Int i = 3; i < 6; ++i) def.icons.add(row.icons[i]);
    def.kind = row.kind;
    def.texts.clear();
    // The texts are looked up now, in the language loaded at this moment; another language shows
    // only after a new build.
    for (Int i = 0; i < 3; ++i) def.texts.add(langTexts.get(String(row.keys[i]), false));
    def.texts.add(String());
    for (Int i = 3; i < 6; ++i) def.texts.add(langTexts.get(String(row.keys[i]), false));
  }
}

void freeObjectTraitCatalogue() { objectTraitCatalogue.freeAll(); }


// The name must be set first, as the definition is found by it. A level of 5 becomes 3 and takes
// the last icon. An unknown name still stores the level, but clears the icon and sets kind 0.
ObjectTrait &ObjectTrait::setLevel(Int new_level) {
  level = new_level < TraitLevelMin ? TraitLevelMin : new_level > TraitLevelMax ? TraitLevelMax : new_level;
  const ObjectTraitDef *def = Definition(name);
  const UID id = def && def->icons.count() == TraitLevels ? def->icons[level - TraitLevelMin] : UID();
  if (id.valid()) icon.set(id);
  else icon.clear();
  kind = def ? def->kind : 0;
  return *this;
}

String ObjectTrait::levelText() const {
  const ObjectTraitDef *def = Definition(name);
  // The range is checked again because load stores the level just as it was read, without the
  // clamp of setLevel.
  if (!def || !InRange(level) || def->texts.count() != TraitLevels) return String();
  return def->texts[level - TraitLevelMin];
}

// The name is not written here; loadTraitMap expects it in front of each trait. The order of the
// fields must match load.
Bool ObjectTrait::save(File &f) const {
  const Int version = 2;
  f.put(&version, 4);
  f.putUID(icon.is() ? icon.id() : UID());
  f.putStr(savedText);
  f.put(&savedNumber, 4);
  f.put(&level, 4);
  f.put(&kind, 4);
  f.putStr(TraitTag);
  return f.ok;
}

Bool ObjectTrait::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  if (f.ok && (version == 1 || version == 2)) {
    const UID id = f.getUID();
    String text = f.getStr();
    // Version 1 has one more string at this place; it is read only to reach the numbers behind it.
    if (version == 1) f.getStr();
    // Read into locals first, so a file that ends early leaves the trait's fields untouched.
    Int number = 0, stored_level = 0, stored_kind = 0;
    f.get(&number, 4);
    f.get(&stored_level, 4);
    f.get(&stored_kind, 4);
    if (f.ok) {
      SetStoredImage(icon, id);
      savedText = static_cast<String &&>(text);
      savedNumber = number;
      level = stored_level;
      kind = stored_kind;
    }
  }
  // Checked after the fields are set, so a wrong tag returns false with the trait already changed.
  // loadTraitMap therefore loads into a local and drops it on failure.
  return ReadEndTag(f, TraitTag);
}

Bool loadTraitMap(Map<String, ObjectTrait> &traits, File &f) {
  traits.clear();
  Int count = 0;
  f.get(&count, 4);
  // The least a stored trait takes: an empty name, a version and an empty end tag.
  constexpr Long SmallestTrait = 1 + 4 + 1;
  // Rejects a damaged count before any trait is made: with 60 bytes left, at most 10 traits can
  // follow.
  if (!f.ok || count < 0 || Long(count) > f.left() / SmallestTrait) {
    f.ok = false;
    return false;
  }
  for (Int i = 0; i < count; ++i) {
    String name = f.getStr();
    ObjectTrait trait;
    // Traits read before the failure stay in the map, so a false result can leave it partly
    // filled.
    if (!f.ok || !trait.load(f)) return false;
    // A name that occurs twice keeps the later trait.
    ObjectTrait &stored = *traits.getOrCreate(name);
    stored = trait;
    // Must follow the assignment, which would overwrite it with the local trait's name, one that
    // load never sets.
    stored.name = name;
  }
  return true;
}
