/*
 * Checks the gossip entries that addDefaultLore writes into the fixture's scenario, and the list
 * row made from one of them. The first test builds twice to separate the fields that are rewritten
 * from those that stay, then walks the whole map for text, category and picture.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/content/list_elm.h"
#include "catalogue_fixture.h"

namespace {
using namespace Ko;
using CatalogueTest::Text;

using Lore = CatalogueTest::Catalogues;

Image *Picture(const UID &id) { return CacheRef<Image>(id).get(); }

TEST_F(Lore, BuiltInGossipsAreAddedOverWhatTheCatalogueHolds) {
  s.lore.getOrCreate(u"own")->key = u"own";
  s.addDefaultLore();
  // The test's own entry and 27 built-in ones.
  EXPECT_EQ(s.lore.count(), 28);
  LoreEntry &first = *s.lore.find(u"LORE001");
  EXPECT_EQ(Text(first.key), "lore001");
  EXPECT_EQ(Text(first.category), "lore");
  first.name = u"the seers";
  first.value = 3;
  first.text = u"edited";
  // The second build finds the entries by key: it writes the text again but leaves the name and
  // value, and adds nothing.
  s.addDefaultLore();
  EXPECT_EQ(s.lore.count(), 28);
  EXPECT_EQ(Text(first.name), "the seers");
  EXPECT_EQ(first.value, 3);
  EXPECT_NE(Text(first.text), "edited");

  // Every built-in gossip is a Polish paragraph with its group's picture.
  const std::pair<const char *, UID> groups[] = {{"lore", AssetIds::Image::lore_group1},
                                                 {"rockburry", AssetIds::Image::lore_group2},
                                                 {"opinion", AssetIds::Image::lore_group3},
                                                 {"economy", AssetIds::Image::lore_group4}};
  int polish = 0;
  for (Int i = 0; i < s.lore.count(); ++i) {
    const LoreEntry &g = s.lore[i];
    if (Text(g.key) == "own") continue;
    ASSERT_GT(g.text.length(), 30) << Text(g.key);
    // Stops at the first Polish letter, so an entry adds at most 1 however many it has.
    for (Int c = 0; c < g.text.length(); ++c)
      if (std::u16string(u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").find(g.text[c]) != std::u16string::npos) {
        ++polish;
        break;
      }
    bool matched = false;
    // Only the start of the category is compared, as more may follow: "opinion , waiting" belongs
    // to "opinion" and so to the third picture.
    for (auto &[prefix, picture] : groups)
      if (Text(g.category).rfind(prefix, 0) == 0) {
        EXPECT_EQ(g.icon.get(), Picture(picture)) << Text(g.key);
        matched = true;
      }
    EXPECT_TRUE(matched) << Text(g.category);
  }
  EXPECT_GE(polish, 20);

  const LoreEntry &w1 = *s.lore.find(u"tavern_waitingToLong1"), &w2 = *s.lore.find(u"tavern_waitingToLong2");
  EXPECT_EQ(Text(w1.category), "opinion , waiting");
  EXPECT_EQ(Text(w2.category), Text(w1.category));
  EXPECT_EQ(w2.icon.get(), Picture(AssetIds::Image::lore_group3));
  EXPECT_EQ(Text(s.lore.find(u"tavern_noSweet")->category), "opinion , no_Sweet");
}

TEST_F(Lore, AGossipsRowHasItsNameKeyAndPicture) {
  s.addDefaultLore();
  const LoreEntry *g = s.lore.find(u"economy_03");
  ListElm row;
  row.text = u"old";
  // The cast gives the null pointer the record type that the template needs.
  EXPECT_FALSE(invokeEntryCallback(row, &LoreEntry::toListElm, static_cast<const LoreEntry *>(nullptr)));
  EXPECT_EQ(Text(row.text), "old");
  ASSERT_TRUE(invokeEntryCallback(row, &LoreEntry::toListElm, g));
  // Built-in gossips have no name, so the row's "old" is replaced by an empty text.
  EXPECT_FALSE(row.text.is());
  EXPECT_EQ(Text(row.key), "economy_03");
  EXPECT_EQ(row.image.get(), Picture(AssetIds::Image::lore_group4));
  EXPECT_FALSE(row.image2.is());
}
}  // namespace
