/*
 * Checks object traits in three respects: what a level takes from the trait catalogue, how a
 * trait's binary record is read and written, and how the traits of a furniture entry change a
 * placed object. The catalogue is built from the language texts, so these must be set first and a
 * change of text needs a new build. A trait holds its own icon, kind and level, but levelText
 * follows the catalogue as it stands when asked.
 */
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/content/catalogues.h"
#include "furniture_fixture.h"
#include "support/file_bytes.h"

namespace FurnitureTest {
namespace {

class Traits : public Furniture {
 protected:
  void SetUp() override {
    Furniture::SetUp();
    langTexts.set(String(u"ObjectTrait.Fancy2"), String(u"Rather fine"), false);
    // Negative levels have a word of their own with the number unsigned: "durability" at -1 uses
    // "Fragile1".
    langTexts.set(String(u"ObjectTrait.Fragile1"), String(u"A bit fragile"), false);
    buildObjectTraitCatalogue();
  }
  // The name must be set before the level, because setLevel finds the icon and kind in the
  // catalogue by name.
  static ObjectTrait At(const char16_t *name, Int level) {
    ObjectTrait t;
    t.name = name;
    t.setLevel(level);
    return t;
  }
};

TEST_F(Traits, LevelsTakeTheCataloguesIconKindAndText) {
  const ObjectTrait fancy = At(u"fancy", 2);
  EXPECT_EQ(Text(fancy.levelText()), "Rather fine");
  EXPECT_EQ(fancy.kind, 6);
  ASSERT_TRUE(fancy.icon.is());
  EXPECT_EQ(fancy.icon.id(), AssetIds::Image::trait_Fancy2);
  EXPECT_EQ(Text(At(u"durability", -1).levelText()), "A bit fragile");

  // Level 0 is neutral: no icon, no text, yet the trait's number.
  const ObjectTrait neutral = At(u"FANCY", 0);
  EXPECT_FALSE(neutral.icon.is());
  EXPECT_FALSE(neutral.levelText().is());
  EXPECT_EQ(neutral.kind, 6);

  // Beyond the scale the level stops at its end; a name the catalogue lacks has nothing.
  EXPECT_EQ(At(u"comfy", 9).level, 3);
  // The level stops at -3, whose icon for "comfy" is Bulky3.
  EXPECT_EQ(At(u"comfy", -9).icon.id(), AssetIds::Image::trait_Bulky3);
  const ObjectTrait unknown = At(u"shiny", 2);
  EXPECT_FALSE(unknown.icon.is());
  EXPECT_EQ(unknown.kind, 0);
  EXPECT_FALSE(unknown.levelText().is());
}

TEST_F(Traits, EveryTraitHasItsNumberAndSevenLevels) {
  const std::vector<std::pair<const char16_t *, Int>> kinds = {
      {u"cleaning", 1}, {u"durability", 2}, {u"speed", 3}, {u"quality", 4},
      {u"danger", 5},   {u"fancy", 6},      {u"comfy", 7}, {u"efficient", 8}};
  ASSERT_EQ(objectTraitCatalogue.count(), 8);
  for (const auto &[name, kind] : kinds) {
    const ObjectTraitDef *def = objectTraitCatalogue.find(String(name));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->kind, kind);
    ASSERT_EQ(def->icons.count(), 7);
    ASSERT_EQ(def->texts.count(), 7);
    // Seven places serve the levels -3 to 3. The middle one, index 3, is the neutral level and has
    // no icon.
    for (Int i = 0; i < 7; ++i) EXPECT_EQ(def->icons[i].valid(), i != 3) << Text(String(name)) << " " << i;
  }
  // The texts follow the language when the catalogue is built again; levels stay.
  ObjectTrait kept = At(u"fancy", 2);
  langTexts.set(String(u"ObjectTrait.Fancy2"), String(u"Ziemlich fein"), false);
  buildObjectTraitCatalogue();
  EXPECT_EQ(Text(kept.levelText()), "Ziemlich fein");
  EXPECT_EQ(kept.level, 2);
}

// The record of a trait at "fancy" 2: version, icon, text, number, level, kind, tag. Version 1
// carries a second text after the first.
std::vector<Byte> Record(Int version, const UID &icon) {
  File f;
  f.writeMem();
  f.put(&version, 4);
  f.putUID(icon);
  f.putStr(u"note");
  if (version == 1) f.putStr(u"dropped");
  const Int number = 17, level = 2, kind = 6;
  f.put(&number, 4);
  f.put(&level, 4);
  f.put(&kind, 4);
  // The closing tag lets the reader notice that it has lost its place in the record.
  f.putStr(u"ObjectTraits");
  return Ko::Test::FileBytes(f);
}

TEST_F(Traits, AVersionOneRecordReadsLikeTheCurrentOne) {
  // Both versions are compared with this version 2 record, so an old record is written back in the
  // current form.
  const std::vector<Byte> current = Record(2, AssetIds::Image::trait_Fancy2);
  for (Int version : {1, 2}) {
    std::vector<Byte> bytes = Record(version, AssetIds::Image::trait_Fancy2);
    File f(bytes.data(), Int(bytes.size()));
    ObjectTrait t;
    ASSERT_TRUE(t.load(f)) << version;
    // Reaching the end shows that the second text of version 1 was read past and that nothing is
    // left over.
    EXPECT_TRUE(f.end());
    EXPECT_EQ(Text(t.savedText), "note");
    EXPECT_EQ(t.savedNumber, 17);
    EXPECT_EQ(t.level, 2);
    EXPECT_EQ(t.kind, 6);
    EXPECT_EQ(t.icon.id(), AssetIds::Image::trait_Fancy2);
    File out;
    out.writeMem();
    ASSERT_TRUE(t.save(out));
    EXPECT_EQ(Ko::Test::FileBytes(out), current);
  }
}

TEST_F(Traits, DamagedRecordsFailAndSayWhere) {
  std::vector<Byte> bytes = Record(2, UID());
  // The fields before the tag stay intact, so the tag alone makes the load fail.
  bytes[bytes.size() - 2] = 'X';  // "ObjectTraiXs"
  File f(bytes.data(), Int(bytes.size()));
  ObjectTrait t;
  EXPECT_FALSE(t.load(f));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: ObjectTraits"), 1);

  // A count no stream of this size can hold fails before any trait is made.
  Map<String, ObjectTrait> traits;
  // An entry from before the load shows that the map is emptied even when loading fails.
  traits.getOrCreate(String(u"old"));
  File big;
  big.writeMem();
  const Int count = 0x7FFFFFFF;
  big.put(&count, 4);
  // A complete key and record follow the count. A loader that checked the count too late would
  // leave this trait in the map.
  big.putStr(u"fancy");
  std::vector<Byte> stored = Record(2, UID());
  big.put(stored.data(), Long(stored.size()));
  big.pos(0);
  EXPECT_FALSE(loadTraitMap(traits, big));
  EXPECT_FALSE(big.ok);
  // Zero means both that "old" is gone and that "fancy" was not added.
  EXPECT_EQ(traits.count(), 0);
  File negative;
  negative.writeMem();
  // A count below zero must be refused as well, not taken for an empty map.
  const Int below = -1;
  negative.put(&below, 4);
  negative.pos(0);
  EXPECT_FALSE(loadTraitMap(traits, negative));
}

TEST_F(Traits, APlacedObjectTakesItsEntrysTraitModifiers) {
  // The entries must exist before setKey, which looks up the key and applies the modifiers of its
  // traits.
  buildFurnitureCatalogue(scenario);
  struct Case {
    const char16_t *key;
    Flt condition, cleaning, speed, fancy, comfort;
    const char *group;
  } cases[] = {
      // "durability" -3, "fancy" +3 ...
      {u"painting", 40, 1, 1, 15, 1, "Nobles"},
      // "durability" -3, "cleaning" +1
      {u"stool5", 40, 1.2f, 1, 0, 1, "Distressed"},
      // "fancy" +3, "cleaning" +3 ... and "quality" +1, which changes nothing here
      {u"kitchen7", 100, 1.6f, 1, 5, 1, ""},
      // "comfy" +3, "cleaning" +1, "fancy" +2
      {u"bedFancy0", 100, 1.2f, 1, 10, 0.4f, "Nobles"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Text(String(c.key)));
    GameObject &g = place(u"furniture", Vec());
    g.setKey(String(c.key));
    EXPECT_EQ(Text(g.key), Text(String(c.key)));
    EXPECT_FLOAT_EQ(g.condition, c.condition);
    // The limit moves with the condition, so a fragile piece starts whole at 40 and not damaged at
    // 40 of 100.
    EXPECT_FLOAT_EQ(g.maxCondition, c.condition);
    EXPECT_FLOAT_EQ(g.cleaningFactor, c.cleaning);
    EXPECT_FLOAT_EQ(g.speedFactor, c.speed);
    EXPECT_FLOAT_EQ(g.fancyBonus, c.fancy);
    EXPECT_FLOAT_EQ(g.comfortFactor, c.comfort);
    EXPECT_EQ(Text(g.socialGroup), c.group);
    EXPECT_EQ(g.traits.count(), scenario.findFurniture(String(c.key))->objectTraits.count());
  }
  // The entries' traits carry the icons of their levels.
  const ObjectTrait *fragile = scenario.findFurniture(String(u"stool5"))->objectTraits.find(String(u"durability"));
  ASSERT_NE(fragile, nullptr);
  EXPECT_EQ(fragile->icon.id(), AssetIds::Image::trait_Fragile3);
}
}  // namespace
}  // namespace FurnitureTest
