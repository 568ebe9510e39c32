/*
 * Builds the furniture list into a scenario and checks it against the placeholder Objects it is
 * read from. Each build empties the list and fills it again with one entry per Object, so the
 * tests go from totals over all 312 entries to a few chosen ones, then to lookup by key and to a
 * second build over changed entries. The last two tests leave the shared fixture: one sets traits
 * and styles on a single record, the other checks that the program ends when an Object lacks a
 * parameter.
 */
#include <cctype>
#include <set>

#include "catalogue_fixture.h"

namespace {
using namespace CatalogueTest;
using namespace Ko;

class Furniture : public Catalogues {};

TEST_F(Furniture, EveryEntryComesFromItsOwnObject) {
  buildFurnitureCatalogue(s);
  ASSERT_EQ(s.furniture.count(), 312);
  EXPECT_EQ(Text(s.furniture[0].key), "counterBar1");
  EXPECT_EQ(Text(s.furniture[311].key), "spiderweb3");
  std::set<std::string> keys, ids;
  for (const ObjectBase &o : s.furniture) {
    const std::string key = Text(o.key);
    SCOPED_TRACE(key);
    // Keys are compared in lower case because lookup ignores case: two keys that differ only in
    // case would hide one entry behind the other.
    std::string lower = key;
    for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(keys.insert(lower).second);
    EXPECT_TRUE(o.objectId.valid());
    EXPECT_TRUE(ids.insert(Text(o.objectId.toText())).second);
    // The id, price and icon are each worked out from the key or id on their own, so an entry
    // filled from a neighbour's Object would show up here.
    EXPECT_EQ(o.objectId, Ko::Test::PlaceholderAssets::FindKey("Object", "furniture." + key)->id);
    EXPECT_EQ(Text(o.name), key);
    EXPECT_EQ(o.price, Tool::PlaceholderFurniturePrice(o.objectId));
    EXPECT_EQ(Text(o.groups), "furniture");
    ASSERT_TRUE(o.icon.is());
    EXPECT_EQ(o.icon.id(), Ko::Test::PlaceholderAssets::FindKey("Image", "object." + key)->id);
    EXPECT_EQ(o.extraKeys.count(), 0);
    EXPECT_EQ(o.sTime, -1.0f);
    EXPECT_FALSE(o.scriptCreate.is() || o.scriptUpdate.is() || o.scriptRemove.is());
  }
  // Each Object was released again after its entry was filled.
  EXPECT_EQ(assets.askedObjects.size(), 312u);
  for (const ObjectBase &o : s.furniture) EXPECT_LE(Objects.references(Objects.find(o.objectId.toText(), String(), false)), 0);
}

TEST_F(Furniture, LocksCategoriesStylesAndTraits) {
  buildFurnitureCatalogue(s);
  int unlocked = 0, styled = 0, counters = 0;
  std::map<int, int> categories, trait_counts;
  for (const ObjectBase &o : s.furniture) {
    SCOPED_TRACE(Text(o.key));
    // A flag counts as 0 or 1 when added, so these sums are numbers of entries: 51 unlocked leaves
    // 261 locked.
    unlocked += !o.locked;
    styled += o.style.is();
    ++categories[o.valueA];
    ++trait_counts[o.objectTraits.count()];
    // The valueB field takes only two values in this list, 0 or 4, and the sum counts the entries
    // that have 4.
    EXPECT_TRUE(o.valueB == 0 || o.valueB == 4);
    counters += o.valueB == 4;
    for (Int i = 0; i < o.objectTraits.count(); ++i) {
      const ObjectTrait &t = o.objectTraits[i];
      // The name inside a trait must repeat the key it is filed under.
      EXPECT_EQ(Text(t.name), Text(o.objectTraits.key(i)));
      // A level runs from -3 to 3 and is never 0 here, so an entry without an effect on something
      // has no trait for it at all.
      EXPECT_TRUE(t.level != 0 && t.level >= -3 && t.level <= 3);
    }
  }
  EXPECT_EQ(unlocked, 51);
  EXPECT_EQ(styled, 180);
  EXPECT_EQ(counters, 24);
  // An entry falls into one bucket of each tally, so the counts of either map add up to 312. A
  // change to one item's category or traits has to move a count from one bucket to another.
  EXPECT_EQ(categories, (std::map<int, int>{{2, 50}, {4, 41}, {6, 1}, {8, 20}, {10, 22}, {14, 4}, {16, 110},
                                            {18, 15}, {24, 3}, {32, 34}, {40, 12}}));
  EXPECT_EQ(trait_counts, (std::map<int, int>{{0, 119}, {1, 68}, {2, 89}, {3, 32}, {4, 4}}));

  const struct {
    const char16_t *key;
    bool locked;
    Int categories, valueB;
    const char *style;
    std::vector<std::pair<std::string, int>> traits;  // in name order
  } cases[] = {
      {u"counterBar1", false, 2, 4, "", {{"cleaning", -2}, {"durability", -2}, {"fancy", -2}}},
      {u"table", false, 6, 4, "", {}},
      {u"cupboard2", true, 10, 0, "distressed", {}},
      {u"stove7", true, 8, 0, "", {{"danger", -3}, {"durability", 1}, {"speed", 3}}},
      {u"well2", true, 32, 0, "", {{"durability", 2}, {"fancy", 2}, {"quality", 2}, {"speed", 1}}},
      {u"flower pot", true, 16, 0, "townfolks", {{"fancy", 1}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const ObjectBase *o = s.findFurniture(c.key);
    ASSERT_NE(o, nullptr);
    // Both sides are negated so that they compare as true or false, whatever nonzero value stands
    // for locked.
    EXPECT_EQ(!o->locked, !c.locked);
    EXPECT_EQ(o->valueA, c.categories);
    EXPECT_EQ(o->valueB, c.valueB);
    EXPECT_EQ(Text(o->style), c.style);
    std::vector<std::pair<std::string, int>> traits;
    // The trait map is walked by index, which gives the names in sorted order. The expected lists
    // above must be written in that order too.
    for (Int i = 0; i < o->objectTraits.count(); ++i)
      traits.emplace_back(Text(o->objectTraits.key(i)), o->objectTraits[i].level);
    EXPECT_EQ(traits, c.traits);
  }
}

TEST_F(Furniture, FindingIgnoresLetterCaseAndTakesTheLastOfEqualKeys) {
  EXPECT_EQ(s.findFurniture(u"counterBar1"), nullptr);
  buildFurnitureCatalogue(s);
  for (const char16_t *key : {u"COUNTERBAR1", u"counterbar1", u"counterBar1"}) {
    ObjectBase *o = s.findFurniture(key);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o, &s.furniture[0]);
  }
  // A key must match in full: the start of an existing key finds nothing, and neither does an
  // empty one.
  EXPECT_EQ(s.findFurniture(u"counterBar"), nullptr);
  EXPECT_EQ(s.findFurniture(String()), nullptr);
  // An added entry may share a key with a built one, here in another letter case. The lookup then
  // returns the later entry, so an addition overrides the built-in piece.
  ObjectBase &copy = s.furniture.New();
  copy.key = u"COUNTERbar1";
  EXPECT_EQ(s.findFurniture(u"counterBar1"), &s.furniture.last());
}

TEST_F(Furniture, ARebuildDropsAdditionsAndChanges) {
  buildFurnitureCatalogue(s);
  s.findFurniture(u"desk")->locked = 1;
  s.findFurniture(u"desk")->price = 1;
  // The second call replaces the level set by the first, as trait names ignore case. The rebuild
  // must bring fancy back to 1 and clear the style.
  s.findFurniture(u"desk")->addTrait(u"fancy", -3).addTrait(u"FANCY", 2).setStyle(u"Nobles");
  s.furniture.New().key = u"throne";
  buildFurnitureCatalogue(s);
  EXPECT_EQ(s.furniture.count(), 312);
  EXPECT_EQ(s.findFurniture(u"throne"), nullptr);
  // Looked up again after the rebuild, since the list was emptied and refilled and an earlier
  // pointer could not be relied on.
  const ObjectBase *desk = s.findFurniture(u"desk");
  EXPECT_FALSE(desk->locked);
  EXPECT_EQ(desk->price, Tool::PlaceholderFurniturePrice(desk->objectId));
  EXPECT_EQ(desk->objectTraits.count(), 1);
  EXPECT_EQ(desk->objectTraits.find(u"fancy")->level, 1);
  EXPECT_FALSE(desk->style.is());
}

TEST(ObjectBaseTraits, OneEntryPerNameWithTheLastLevel) {
  ObjectBase o;
  // Setting a trait again under another letter case changes its level and adds no entry, so three
  // calls leave two traits. For the style, the last call wins.
  o.addTrait(u"fancy", -3).addTrait(u"Fancy", 2).addTrait(u"comfy", 1).setStyle(u"Nobles").setStyle(u"nobles");
  ASSERT_EQ(o.objectTraits.count(), 2);
  EXPECT_EQ(o.objectTraits.find(u"FANCY")->level, 2);
  EXPECT_EQ(Text(o.style), "nobles");
}

// An Object that lacks one of the four parameters ends the program, naming it.
TEST(FurnitureDeathTest, AnObjectWithoutAPriceEndsTheProgram) {
  // The statement runs in a child process, so the loader set in it does not reach other tests. It
  // is also a macro argument: commas in it must stay inside parentheses, because braces do not
  // protect them.
  EXPECT_EXIT(
      {
        Ko::Test::PlaceholderAssets assets;
        Objects.setLoadUser(
            [](Object &o, const String &name, void *) {
              const AssetIds::Entry *e = Ko::Test::PlaceholderAssets::Find("Object", name);
              if (!e) return false;
              std::string key = Tool::FurnitureKeyOf(e->key);
              Tool::MakePlaceholderFurniture(o, String(key.c_str()), e->id,
                                             Ko::Test::PlaceholderAssets::FindKey("Image", "object." + key)->id);
              // Goes from the end so that a removal does not shift the entries still to be
              // visited.
              for (Int i = o.params.count() - 1; i >= 0; --i)
                if (Equal(o.params[i].name, u"price")) o.params.remove(i, true);
              return true;
            },
            nullptr);
        Scenario s;
        buildFurnitureCatalogue(s);
      },
      ::testing::ExitedWithCode(255), "Parameter \"price\" not found in Object\\.");
}
}  // namespace
