// The script functions that move the game on to the next act or scenario, and the base
// scenario's merge: which starter and scenario the loading state gets, when the world map goes
// along through its file, and that a merge adds only what is missing and nothing from a file that
// does not read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/asset_ids.h"
#include "engine/app/display_link.h"
#include "engine/app/state.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "event_test_support.h"
#include "game/content/scenario.h"
#include "game/base/intro_states.h"
#include "game/frame/starters.h"
#include "game/base/world_objects.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// The record's scenario data as it would be saved.
std::string Saved(const Scenario &s) {
  File f;
  f.writeMem();
  EXPECT_TRUE(s.save(f));
  std::string bytes(size_t(f.size()), '\0');
  f.pos(0);
  f.get(bytes.data(), Long(bytes.size()));
  return bytes;
}

// A scenario file of the resident "Bard" and the scripts "a", "b" and "c" ("x = 'new'"), whole
// or cut inside the last script, after the resident and the first scripts.
void WriteScenario(const String &name, bool cut) {
  auto s = std::make_unique<Scenario>();
  for (const Char *key : {u"a", u"b", u"c"}) {
    Script &script = *s->scripts.getOrCreate(String(key));
    script.key = key;
    script.source = "x = 'new'";
  }
  s->residents.getOrCreate(String(u"Bard"))->name = u"Bard";
  std::string bytes = Saved(*s);
  File out;
  ASSERT_TRUE(out.write(name));
  const size_t last = bytes.rfind("x = 'new'");
  ASSERT_NE(last, std::string::npos);
  out.put(bytes.data(), Long(cut ? last : bytes.size()));
}

class ScriptFlowScenario : public EventTest::Fixture {
 protected:
  void SetUp() override {
    EventTest::Fixture::SetUp();
    pending_ = PendingState;
    starter_ = chosenStarter;
    nextAct_ = nextActScenarioId;
    path_ = chosenScenarioPath;
    fade_ = DisplayServices.setFade;
    DisplayServices.setFade = [](Flt t) { fadeAsked = t; };
    fadeAsked = -1;
    scenario.residents.clear();
  }
  void TearDown() override {
    PendingState = pending_;
    chosenStarter = starter_;
    nextActScenarioId = nextAct_;
    chosenScenarioPath = path_;
    DisplayServices.setFade = fade_;
    baseContentMerged = false;
    // What the next-act starter sets up.
    placeholderFurnitureEnabled = true;
    currentScenarioId.zero();
    currentScenarioFile.clear();
    tavernState.resetState();
    scenario.residents.clear();
    scenario.localMap.clear();
    EventTest::Fixture::TearDown();
  }
  bool mapFileThere() const { return std::filesystem::exists(folder.path("TempMap.map")); }

  static inline Flt fadeAsked = -1;
  State *pending_ = nullptr;
  Initializer *starter_ = nullptr;
  UID nextAct_;
  String path_;
  void (*fade_)(Flt) = nullptr;
};

TEST_F(ScriptFlowScenario, TheNextActOrScenarioGoesToTheLoadingStateWithItsStarterAndFlag) {
  const UID kept(1u, 2u, 3u, 4u);
  struct Case {
    const char *source;
    Initializer *starter;
    UID act;
    bool flag;
  } cases[] = {
      {"NextAct()", &initializerScenarioNext, AssetIds::Scenario::Act0, true},
      {"NextAct(1, true)", &initializerScenarioNext, AssetIds::Scenario::Act1, true},
      {"NextAct(2.9, false)", &initializerScenarioNext, AssetIds::Scenario::Act2, false},
      {"NextAct('3', nil)", &initializerScenarioNext, AssetIds::Scenario::Act3, false},
      {"NextAct(7)", &initializerScenarioNext, kept, true},
      {"NextAct(-1, 0)", &initializerScenarioNext, kept, true},
      {"NextAct(4, false)", &initializerScenarioNext, kept, false},
      {"NextScenario('Scenarios/other.scenario')", &initializerScenario, kept, true},
      {"NextScenario('x', false)", &initializerScenario, kept, false},
  };
  for (const Case &c : cases) {
    nextActScenarioId = kept;
    chosenStarter = nullptr;
    chosenScenarioPath = u"Scenarios/chosen.scenario";
    baseContentMerged = !c.flag;
    PendingState = nullptr;
    fadeAsked = -1;
    std::filesystem::remove(folder.path("TempMap.map"));
    Run(c.source);
    EXPECT_EQ(PendingState, &RestartState) << c.source;
    EXPECT_FLOAT_EQ(fadeAsked, 0.3f) << c.source;
    EXPECT_EQ(chosenStarter, c.starter) << c.source;
    EXPECT_EQ(nextActScenarioId, c.act) << c.source;
    EXPECT_EQ(baseContentMerged, c.flag) << c.source;
    // Only a next act that keeps the game writes the map; the scenario's name goes nowhere.
    EXPECT_EQ(mapFileThere(), !c.flag && c.starter == &initializerScenarioNext) << c.source;
    EXPECT_EQ(Text(chosenScenarioPath), "Scenarios/chosen.scenario") << c.source;
  }
}

TEST_F(ScriptFlowScenario, AnActThatKeepsTheGameTakesItsWorldMapAlongAndAFreshOneDoesNot) {
  scenario.localMap.name = u"Marsh";
  Run("NextAct(1, false)");
  EXPECT_FALSE(std::filesystem::exists(folder.path("TempMap.map@new")));
  // The next act's scenario brings a map of its own; the starter reads the kept one over it.
  scenario.localMap.clear();
  scenario.localMap.name = u"Act map";
  initializerScenarioNext.run();
  EXPECT_EQ(Text(scenario.localMap.name), "Marsh");

  // A map that cannot be written is logged, the earlier file kept whole, and the act goes on.
  const std::string written = FrameTest::ReadFile(folder.path("TempMap.map"));
  scenario.localMap.name = u"Lost";
  PendingState = nullptr;
  {
    ScriptTest::LogCapture log;
    FailNextFileOp(FILE_FAULT_WRITE, 1, 3);
    Run("NextAct(1, false)");
    FailNextFileOp(FILE_FAULT_NONE);
    EXPECT_EQ(log.count("WARRINING: NextAct: the world map could not be written to TempMap.map"), 1) << log.text();
  }
  EXPECT_EQ(PendingState, &RestartState);
  EXPECT_TRUE(FrameTest::ReadFile(folder.path("TempMap.map")) == written);

  // A fresh act leaves the file of the earlier act unread.
  Run("NextAct(1, true)");
  scenario.localMap.name = u"Act map";
  initializerScenarioNext.run();
  EXPECT_EQ(Text(scenario.localMap.name), "Act map");
}

TEST_F(ScriptFlowScenario, TheBaseScenarioAddsOnlyMissingEntriesAndASecondCallNothingLeavingTheTavern) {
  Script &old = *scenario.scripts.getOrCreate(String(u"a"));
  old.key = u"a";
  old.source = "x = 'old'";
  WriteScenario(AssetIds::Scenario::Base.toText(), false);
  // In a running game, whose tavern the file's world objects would replace.
  baseContentMerged = true;
  const WorldObjectRows rows = worldObjectRows;
  static int worldReads;
  worldReads = 0;
  worldObjectRows.linkSeats = [] { ++worldReads; };
  Run("LoadBasicEvents()");
  ASSERT_EQ(scenario.scripts.count(), 3);
  EXPECT_EQ(std::string(String8(scenario.scripts.find(String(u"a"))->source)()), "x = 'old'");
  EXPECT_EQ(std::string(String8(scenario.scripts.find(String(u"c"))->source)()), "x = 'new'");
  ASSERT_NE(scenario.residents.find(String(u"Bard")), nullptr);
  const std::string once = Saved(scenario);
  Run("LoadBasicEvents()");
  EXPECT_EQ(scenario.scripts.count(), 3);
  EXPECT_TRUE(Saved(scenario) == once);
  EXPECT_EQ(worldReads, 0);
  worldObjectRows = rows;
}

TEST_F(ScriptFlowScenario, AScenarioFileCutShortMergesNothingAndIsLogged) {
  struct Case {
    const char *source;
    String file;
    std::string logged;
  } cases[] = {
      {"LoadBasicEvents()", AssetIds::Scenario::Base.toText(),
       "LoadBasicEvents: could not read " + Text(AssetIds::Scenario::Base.toText())},
      {"IncludeScenarioData('cut.scenario')", String(u"cut.scenario"), "IncludeScenarioData: could not read cut.scenario"},
  };
  Script &old = *scenario.scripts.getOrCreate(String(u"a"));
  old.key = u"a";
  old.source = "x = 'old'";
  const std::string before = Saved(scenario);
  for (const Case &c : cases) {
    WriteScenario(c.file, true);
    ScriptTest::LogCapture log;
    Run(c.source);
    EXPECT_EQ(log.count(c.logged), 1) << c.source << "\n" << log.text();
    EXPECT_EQ(scenario.scripts.count(), 1) << c.source;
    EXPECT_EQ(scenario.residents.count(), 0) << c.source;
    EXPECT_TRUE(Saved(scenario) == before) << c.source;
  }
  // Without the file the merge is quiet.
  std::filesystem::remove(folder.path(Text(AssetIds::Scenario::Base.toText())));
  ScriptTest::LogCapture log;
  Run("LoadBasicEvents()");
  EXPECT_EQ(log.text().find("LoadBasicEvents"), std::string::npos);
  EXPECT_TRUE(Saved(scenario) == before);
}
}  // namespace
