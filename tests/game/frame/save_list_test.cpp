// The lists of saves, scenarios and tavern templates found on disk, and the template itself.
#include "game/base/save_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/io/file.h"
#include "game/base/save_game.h"
#include "save_support.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
namespace fs = std::filesystem;

using Ko::Test::Text;

class SaveLists : public SaveTest::SaveFolder {
 protected:
  void TearDown() override {
    // The list is a global that outlives the fixture, so it is emptied here and the next test
    // starts without these entries.
    saveList.del();
    SaveFolder::TearDown();
  }
  // A scenario file's list header as the editor writes it, then a picture or other bytes.
  void writeScenario(const std::string &name, const char *title, Bool picture) {
    // The order of the writes is the format: two 4-byte integers, three strings, then the picture.
    // The listing test finds 3 and 16 again as value1 and value2, and the second and third strings
    // as title and description.
    File f;
    f.writeMem();
    Int first = 3, second = 16;
    f.put(&first, 4);
    f.put(&second, 4);
    f.putStr(u"dropped");
    f.putStr(title);
    f.putStr(u"A description");
    if (picture) {
      Image image;
      image.create(8, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
      image.save(f);
    } else {
      // A string stands where the picture would start. The scan still lists such a file, with a
      // picture of width 0.
      f.putStr(u"the scenario's record");
    }
    // The writes leave the position at the end of the memory file, while the copy has to take the
    // bytes from the first one.
    f.pos(0);
    fs::create_directories(path(name).parent_path());
    File out;
    // A failed assertion ends only this helper, not the test that called it.
    ASSERT_TRUE(out.write(String(path(name).string().c_str())));
    f.copyTo(out);
    out.close();
  }
};

TEST_F(SaveLists, ATemplateKeepsTheLayoutOnlyAndListsItsHeader) {
  rows.fill(0);
  tavernState.gold = 40;
  ASSERT_TRUE(saveTavernTemplate(String(u"Corner Inn"), String(u"Ada"), String(u"Two rooms")));
  // The name is made fit for a file, not refused: "../Escaped" becomes ".__Escaped", so the file
  // stays in the folder. The header keeps the name as given, which the listing at the end shows.
  ASSERT_TRUE(saveTavernTemplate(String(u"../Escaped"), String(u"Bo"), String()));
  EXPECT_FALSE(saveTavernTemplate(String(u"  "), String(), String()));
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(path("Taverns"))) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Corner Inn.tavern", ".__Escaped.tavern"}));

  // A copy, since the next fill and the load both write to the rows.
  Ko::Test::RowRecord wall = *rows.walls.find(VecI(2, 0, 0));
  rows.fill(70);
  // Added after the template was saved. The 4 workers counted after the load include this one, so
  // the load left them alone.
  rows.workers.New().value = 5;
  tavernState.gold = 41;
  ASSERT_TRUE(loadTavernTemplate(String(u"Taverns/Corner Inn.tavern")));
  EXPECT_TRUE(*rows.walls.find(VecI(2, 0, 0)) == wall);
  EXPECT_EQ(rows.furniture[0].value, 23);
  // The rest of the game is no part of a template.
  EXPECT_EQ(rows.workers.count(), 4);
  EXPECT_EQ(tavernState.gold, 41);
  EXPECT_FALSE(loadTavernTemplate(String(u"Taverns/none.tavern")));

  saveList.clearTavernsAndFiles();
  saveList.scanTaverns();
  ASSERT_EQ(saveList.taverns.count(), 2);
  // A set, because a folder is walked in no fixed order.
  std::set<std::string> listed;
  for (Int i = 0; i < saveList.taverns.count(); ++i) {
    const tavernElement &t = saveList.taverns[i];
    listed.insert(Text(t.name) + "|" + Text(t.author) + "|" + Text(t.description));
  }
  EXPECT_EQ(listed, (std::set<std::string>{"Corner Inn|Ada|Two rooms", "../Escaped|Bo|"}));
}

TEST_F(SaveLists, ScenariosOfSubfoldersAreListedAndOtherFilesAreNot) {
  writeScenario("Scenarios/top.scenario", "Top", true);
  writeScenario("Scenarios/more/deeper/inner.SCENARIO", "Inner", false);
  // This file has the same header and picture as the top scenario, so only its extension can keep
  // it out of the list.
  writeScenario("Scenarios/more/game.sav", "Not listed", true);
  saveList.clearSavesAndFiles();
  saveList.scanScenarios();
  ASSERT_EQ(saveList.scenarios.count(), 2);
  std::set<std::string> titles;
  for (Int i = 0; i < saveList.scenarios.count(); ++i) {
    const ScenarioElement &e = saveList.scenarios[i];
    titles.insert(Text(e.title));
    EXPECT_EQ(e.value1, 3);
    EXPECT_EQ(e.value2, 16);
    EXPECT_EQ(Text(e.description), "A description");
    // Only the top file carries a picture.
    EXPECT_EQ(e.picture.size.x, Text(e.title) == "Top" ? 8 : 0) << Text(e.title);
  }
  EXPECT_EQ(titles, (std::set<std::string>{"Top", "Inner"}));
}
}  // namespace
