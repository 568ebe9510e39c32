/*
 * Checks the table of names that buildNameDatabase fills, the number of entries matching a set of
 * tags, and random picks among them. The tests share one database, built on first use and handed
 * out as const. The totals are exact, so adding or retagging a name means changing them too.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/content/name_database.h"
#include "support/utf8_text.h"

namespace {
using Ko::Test::Text;

const Ko::Memc<NameEntry> &Database() {
  static Ko::Memc<NameEntry> db = [] {
    Ko::Memc<NameEntry> d;
    buildNameDatabase(d);
    return d;
  }();
  return db;
}

std::vector<std::string> Tags(const NameEntry &e) {
  std::vector<std::string> tags;
  for (int i = 0; i < e.tags.count(); ++i) tags.push_back(Text(e.tags.key(i)));
  return tags;
}

// Tags left out are empty texts, which set no condition: "chr" alone matches the 837 entries.
int Candidates(const char16_t *a, const char16_t *b = u"", const char16_t *c = u"", const char16_t *d = u"") {
  Ko::Memc<WeightedOption> list;
  nameCandidates(Database(), list, a, b, c, d);
  return list.count();
}

TEST(NameDatabase, FirstAndLastEntries) {
  const Ko::Memc<NameEntry> &db = Database();
  ASSERT_EQ(db.count(), 837);
  EXPECT_EQ(Text(db[0].name), "Afon");
  // Tags are kept in key order, letter case ignored.
  EXPECT_EQ(Tags(db[0]), (std::vector<std::string>{"chr", "firstName", "male", "Yorevale"}));
  EXPECT_EQ(Text(db[837 - 1].name), "Zeni");
  EXPECT_EQ(Tags(db[837 - 1]), (std::vector<std::string>{"chr", "Sambria", "surName"}));
  EXPECT_TRUE(db[0].hasTag(u"MALE"));
  EXPECT_TRUE(db[0].hasTag(u"CHR"));
  EXPECT_FALSE(db[0].hasTag(u"female"));
}

TEST(NameDatabase, GroupsAndTexts) {
  const Ko::Memc<NameEntry> &db = Database();
  std::set<std::string> distinct;
  std::map<std::string, int> twice;
  int blanks = 0;
  for (const NameEntry &e : db) {
    std::string name = Text(e.name);
    distinct.insert(name);
    ++twice[name];
    if (name.find(' ') != std::string::npos || name.find('-') != std::string::npos) ++blanks;
    // First names carry four tags, surnames three.
    EXPECT_EQ(e.tags.count(), e.hasTag(u"firstName") ? 4 : 3) << name;
  }
  // 837 entries with 814 different names: 23 entries repeat a name already present.
  EXPECT_EQ(distinct.size(), 814u);
  EXPECT_EQ(blanks, 5);
  EXPECT_EQ(twice["Adelardo"], 2);
  EXPECT_EQ(twice["Gladys"], 2);
  EXPECT_EQ(twice["Morgan"], 2);

  // The counts check one another: 555 first names and 282 surnames make 837, and 290 male and 265
  // female make 555. An unknown tag such as "town" matches nothing; it is not skipped.
  const struct {
    const char16_t *tags[4];
    int count;
  } cases[] = {
      {{u"chr"}, 837},
      {{u"chr", u"firstName"}, 555},
      {{u"chr", u"surName"}, 282},
      {{u"chr", u"MALE"}, 290},
      {{u"chr", u"female"}, 265},
      {{u"chr", u"firstName", u"Yorevale"}, 127},
      {{u"chr", u"surName", u"Yorevale"}, 76},
      {{u"chr", u"Untermarch"}, 312},
      {{u"chr", u"firstName", u"female", u"Sambria"}, 111},
      {{u"chr", u"surName", u"male"}, 0},
      {{u"town"}, 0},
      {{u"chr", u"Yorevele"}, 0},
  };
  for (const auto &c : cases) {
    const char16_t *t[4];
    // Rows with fewer than four tags leave null pointers in the array; they become the empty text
    // that sets no condition.
    for (int i = 0; i < 4; ++i) t[i] = c.tags[i] ? c.tags[i] : u"";
    EXPECT_EQ(Candidates(t[0], t[1], t[2], t[3]), c.count) << Text(t[0]) << " " << Text(t[1]) << " " << Text(t[2]);
  }
}

TEST(NameDatabase, TaggingTwiceKeepsOneTag) {
  NameEntry e;
  // "CHR" is the same tag as "chr", so two remain.
  e.setName(u"Ivo").tag(u"chr").tag(u"CHR").tag(u"male");
  EXPECT_EQ(e.tags.count(), 2);
}

TEST(NameDatabase, PickedNamesCarryTheTags) {
  const Ko::Memc<NameEntry> &db = Database();
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    // Starts with a text outside the group: a pick that left it alone would fail the group check
    // below.
    Ko::String name = u"previous";
    pickRandomName(db, name, u"chr", u"firstName", u"female", u"Yorevale");
    ASSERT_TRUE(name.is());
    seen.insert(Text(name));
  }
  // Only the 59 entries of one group can come, and a good share of them does.
  std::set<std::string> group;
  for (const NameEntry &e : db)
    if (e.hasTag(u"female") && e.hasTag(u"Yorevale")) group.insert(Text(e.name));
  for (const std::string &name : seen) EXPECT_TRUE(group.count(name)) << name;
  // The picks are random, so the bound is set well below the size of the group.
  EXPECT_GT(seen.size(), 30u);

  Ko::String none = u"previous";
  // With no candidate the name is emptied; the earlier text does not stay.
  pickRandomName(db, none, u"town");
  EXPECT_FALSE(none.is());
}
}  // namespace
