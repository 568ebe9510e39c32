#pragma once
// Helpers of the scripted-event and timer tests: a selectable stand-in, the catalogue entries
// they need, a clock stepped in game hours and the developer log's lines.
#include <string>
#include <utility>
#include <vector>

#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/modes.h"
#include "game/frame/play_fixture.h"
#include "game/gui/game_windows.h"
#include "game/script/script_timer.h"
#include "game/script/scripted_event.h"
#include "game/tavern/tavern_state.h"
#include "game/script/script_test_support.h"

namespace EventTest {
// Something the player can click, with an id of its own.
class Spot final : public TulObject {
 public:
  explicit Spot(const Ko::Char *name = u"spot") {
    Ko::UID id;
    setId(id.makeNew());
    name_ = name;
  }
  Ko::Vec pos() const override { return Ko::Vec(); }
  Ko::Int roomId() const override { return -1; }
};

// The developer log's lines with their kinds, oldest first.
inline std::vector<std::pair<std::string, int>> devLog() {
  std::vector<std::pair<std::string, int>> lines;
  for (Ko::Int i = 0; i < guiDevLog.entries.count(); ++i)
    lines.emplace_back(std::string(Ko::String8(guiDevLog.entries[i].text)()), int(guiDevLog.entries[i].number));
  return lines;
}
inline void clearDevLog() { guiDevLog.entries.clear(); }

// The script and event globals emptied around each test, the developer log emptied, over the game state's fresh start.
class Fixture : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    Clear();
  }
  void TearDown() override {
    Clear();
    PlayTest::PlayFixture::TearDown();
  }
  static void Clear() {
    scriptedEvents.clear();
    eventManager.reset();
    scriptTimers.clear();
    scenario.events.clear();
    scenario.conversations.clear();
    scenario.scripts.clear();
    scenario.challenges.clear();
    scenario.variables.clear();
    // The hiring functions make the professions; a later day's market would draw from them.
    scenario.professions.clear();
    clearDevLog();
    tavernState.effectiveFame = tavernState.fame = 0;
    modeConversation.conversation = nullptr;
    modeConversation.eventConversation = 0;
    currentMode = nullptr;
  }

  static EventDef &Def(const Ko::Char *key, const Ko::Char *conversation = u"talk") {
    EventDef &def = *scenario.events.getOrCreate(key);
    def.key = key;
    def.name = Ko::String(u"Event ") + key;
    def.c_key = conversation;
    return def;
  }
  static Conversation &Conv(const Ko::Char *key) {
    Conversation &c = *scenario.conversations.getOrCreate(key);
    c.key = key;
    return c;
  }
  // One world tick's event pass over that many game hours.
  static void Step(Ko::Flt hours) {
    gameClock.frameHours = hours;
    eventManager.update();
  }
  static void Run(const char *source) {
    Script s;
    s.key = u"test";
    s.source = source;
    EXPECT_TRUE(s.run()) << source << ": " << s.error();
  }
};
}  // namespace EventTest
