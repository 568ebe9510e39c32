// The language keys the game and the editor ask for, from the list their lookups enter them in,
// against the English language file of the sources: each has a text there, in the group the
// lookup reads.
#include "game/base/text_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/core/text.h"
#include "game/ai/actions/action_registry.h"
#include "game/base/lang_texts.h"

namespace {
using namespace Ko;

std::string Utf8(const Char *text) { return std::string(String8(String(text))()); }

TEST(TextKeys, EveryKeyTheCodeAsksForIsEnteredOnce) {
  std::set<std::string> seen;
  Int count = 0;
  for (const TextKeys::Key *k = TextKeys::first(); k; k = k->next) {
    ++count;
    EXPECT_TRUE(seen.insert(Utf8(k->text)).second) << Utf8(k->text) << " is entered twice";
  }
  // Keys from a window's table, the loading screen, the build mode, a list's column, the object
  // traits and the quests: the list reaches over the game's parts.
  for (const char *key : {"gui.InfoSpeedUp", "gui.loadingTip8", "basic.notEnoughGold", "listbasic.salary",
                          "ObjectTrait.Fancy3", "quest.report_win"})
    EXPECT_TRUE(seen.count(key)) << key;
  EXPECT_GT(count, 550);
}

TEST(TextKeys, TheEnglishFileHasATextForEveryKeyAskedFor) {
  LangTexts english;
  ASSERT_TRUE(LangTexts::loadInto(english, String(KO_SOURCE_DIR "/content/lang/english.txt")));
  std::string missing;
  Int count = 0;
  for (const TextKeys::Key *k = TextKeys::first(); k; k = k->next) {
    const String key(k->text);
    // Spaces alone would show as nothing.
    String text = english.get(key, false);
    for (Int i = 0; i < text.length(); ++i)
      if (text[i] != u' ') {
        text = String(u"x");
        break;
      }
    if (!english.has(key) || !Equal(text, u"x")) {
      missing += Utf8(k->text) + "\n";
      ++count;
    }
  }
  EXPECT_EQ(count, 0) << "keys without a text in content/lang/english.txt:\n" << missing;
}

// The worker card's tooltip and the characters' logs name a running action by its key's text.
TEST(TextKeys, EveryActionWithAKeyHasItsName) {
  LangTexts english;
  ASSERT_TRUE(LangTexts::loadInto(english, String(KO_SOURCE_DIR "/content/lang/english.txt")));
  std::string missing;
  for (const ActionRow &row : ActionTable) {
    if (!row.key || !row.key[0]) continue;
    const String key = String(u"action.") + row.key;
    if (!english.get(key, false).is()) missing += Utf8(key()) + "\n";
  }
  EXPECT_EQ(missing, "") << "actions without a name in content/lang/english.txt:\n" << missing;
}
// The shop lists its furniture by name and its search looks in the names: every piece of the
// catalogue has a name and a description, no two pieces share a name, and a word finds its kind.
TEST(TextKeys, EveryPieceOfFurnitureHasANameOfItsOwnThatTheSearchFinds) {
  LangTexts english;
  ASSERT_TRUE(LangTexts::loadInto(english, String(KO_SOURCE_DIR "/content/lang/english.txt")));
  std::ifstream table(KO_SOURCE_DIR "/content/tables/furniture.txt");
  ASSERT_TRUE(table.good());
  std::map<std::string, std::string> keyOf;  // name -> key
  std::string missing, twice;
  std::vector<std::string> darts;
  for (std::string line; std::getline(table, line);) {
    const size_t end = line.find("={");
    if (end == std::string::npos) continue;
    std::string key = line.substr(0, end);
    if (key.size() > 1 && key.front() == '`') key = key.substr(1, key.size() - 2);
    const String name = english.get(String(u"object.") + String(key.c_str()), false);
    const String desc = english.get(String(u"object.") + String(key.c_str()) + u"Desc", false);
    if (!name.is() || !desc.is()) missing += key + "\n";
    const std::string name8 = Utf8(name());
    if (!keyOf.emplace(name8, key).second) twice += name8 + " (" + key + ", " + keyOf[name8] + ")\n";
    if (TextContains(name(), u"DART", false)) darts.push_back(key);
  }
  EXPECT_GT(keyOf.size(), 300u);
  EXPECT_EQ(missing, "") << "furniture without a name or a description:\n" << missing;
  EXPECT_EQ(twice, "") << "names given twice:\n" << twice;
  EXPECT_EQ(darts, (std::vector<std::string>{"target1", "target2", "target3", "target4"}));
}
}  // namespace
