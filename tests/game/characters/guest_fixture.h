#pragma once
// Guests in the guest list with residents, groups, a menu and a clock of the test's choosing, and
// a stand-in for the voice lines that records what it is asked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/characters/world_shows.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/ai.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/stuck_characters.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/base/settings.h"
#include "game/base/world_overlays.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"
#include "support/voice_lines.h"
#include "game/ai/virtual_target.h"

namespace GuestTest {
using namespace Ko;

using Ko::Test::Text;

// Something selectable that stands somewhere.
class Spot : public TulObject {
 public:
  Spot() { setId(UID().makeNew()); }
  Vec pos() const override { return at; }
  Int roomId() const override { return -1; }
  Vec at;
};

struct Note {
  std::string text;
  Int kind;
};

// Everything the stand-ins were asked, and what they answer.
struct World {
  std::vector<std::string> calls;  // what the tests' own stand-ins note
  Ko::Test::VoiceLines voices;  // the voice lines the guests asked the sound bank for
};
inline World world;

inline void InstallStandIns() { world.voices.listen(); }

// What every guest test resets and builds.
struct GuestTools {
  static void Reset() {
    Guests.clear();
    Workers.clear();
    freePortals();  // the open list too, which points into them
    orderList.clear();
    virtualTargets.clear();
    stuckCharacters.clear();
    objectHooks = ObjectHooks();
    gameStateHooks = GameStateHooks();
    tavernHooks = TavernHooks();
    world.voices.forget();
    world = World();
    scenario.residents.clear();
    scenario.socialGroups.clear();
    scenario.recipes.clear();
    scenario.scripts.clear();
    scenario.localMap.clear();
    Rooms.clear();
    GameObjects.clear();
    ObjectGroups::clear();
    needCatalogue.clear();
    worldShows.clear();
    floatingTexts.clear();
    bubbles.clear();
    notificationLog.clear();
    opinionMessages.clear();
    tavernState.menuPositions.clear();
    tavernState.tavernOpen = 1;
    tavernState.guestPatience = 3.0f;
    tavernState.tipsUnlocked = 0;
    tavernState.patronThreshold = 10.0f;
    tavernState.fame = 0.1f;
    tavernState.gold = 0;
    statistics.clear();
    newDayReport.today.clear();
    userSettings.voiceNotifications = true;
  }
  // The clock at that hour, each frame that many game hours long.
  static void Clock(Dbl hours, Flt frameHours) {
    gameClock.totalHours = hours;
    gameClock.timeUnits = hours / gameClock.rate;
    gameClock.frameHours = frameHours;
    gameClock.frameTime = frameHours / gameClock.rate;
  }

  static SocialGroup &Group(const char *key) {
    SocialGroup &g = *scenario.socialGroups.getOrCreate(String(key));
    g.key = key;
    return g;
  }
  // A like of the group: its value and the chance a draw must beat.
  static void Like(SocialGroup &group, const char *key, Flt value, Flt chance) {
    LikeBase &like = *group.likes.getOrCreate(String(key));
    like.key = key;
    like.value = value;
    like.indifference = chance;
  }
  static Resident &Person(const char *key, const char *group = "") {
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    r.name = String(key) + u" Name";
    r.socialGroup = group;
    return r;
  }
  // A guest in the list, bound to the resident (or to none), wondering by default.
  static Guest &Visitor(Resident *resident = nullptr) {
    Guest &g = Guests.New();
    g.setId(UID().makeNew());
    g.ai.bindOwner(&g);
    g.bindResident(resident);
    g.setDefaultState(String(u"wonderGuest"));
    return g;
  }
  static MenuPosition &Dish(const char *key, Int kind, Int price = 5) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.key = key;
    p.kind = kind;
    p.price = price;
    p.available = 1;
    return p;
  }
  static Recipe &RecipeOf(const char *key, Int kind) {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    r.kind = kind;
    return r;
  }
  // A need of the character's list, of a catalogue entry the test makes: served by the kind of
  // the action key (an empty key names no kind the needs find).
  static Need &NeedOn(Character &c, const char *key, const char *action = "doNothing") {
    NeedBase &base = *needCatalogue.getOrCreate(String(key));
    base.key = key;
    base.actionKey = action;
    Need &need = c.needs.New();
    need = Need(String(key), &c);
    return need;
  }
  // A need whose key the catalogue does not know.
  static Need &UnknownNeedOn(Character &c, const char *key) {
    Need &need = c.needs.New();
    need.key = key;
    return need;
  }
  static std::vector<std::string> NeedKeys(const Character &c) {
    std::vector<std::string> keys;
    for (Int i = 0; i < c.needs.count(); ++i) keys.push_back(Text(c.needs[i].key));
    return keys;
  }
  // The notification log's entries and the opinion messages' keys, oldest first.
  static std::vector<Note> Notes() {
    std::vector<Note> notes;
    for (Int i = 0; i < notificationLog.entries.count(); ++i)
      notes.push_back({Text(notificationLog.entries[i].text), notificationLog.entries[i].kind});
    return notes;
  }
  static std::vector<std::string> Opinions() {
    std::vector<std::string> keys;
    for (Int i = 0; i < opinionMessages.count(); ++i) keys.push_back(Text(opinionMessages[i].key));
    return keys;
  }
  // The floating texts shown, oldest first.
  static std::vector<std::string> FloatingTexts() {
    std::vector<std::string> texts;
    takeWorldShows();
    for (Int i = 0; i < floatingTexts.count(); ++i) texts.push_back(Text(floatingTexts[i].text));
    return texts;
  }
  // The keys of the Actions on the character's stack, bottom first.
  static std::vector<std::string> Actions(const Character &c) {
    std::vector<std::string> keys;
    for (Int i = 0; i < c.ai.actions.count(); ++i)
      keys.push_back(c.ai.actions[i].prototype ? Text(c.ai.actions[i].prototype->key) : "?");
    return keys;
  }
  static int Logged(const Character &who, const char *line) {
    int n = 0;
    for (Int i = 0; i < who.log.count(); ++i)
      if (Text(who.log[i]) == line) ++n;
    return n;
  }
  // The global generator at the first seed for which the test holds.
  template <typename F> static void SeedWhere(F holds) {
    for (UInt k = 1;; ++k) {
      RandomGenerator g;
      g.seed(UID(k, 0xabcd, 0, 0));
      RandomGenerator probe = g;
      if (holds(probe)) {
        Random = g;
        return;
      }
    }
  }
};

class GuestFixture : public ::testing::Test, public GuestTools {
 protected:
  void SetUp() override {
    Reset();
    buildActionRegistry();
    InstallStandIns();
    gameClock = GameClock();
    Clock(100.0, 0.0f);
    Random.seed(UID(11, 22, 33, 44));
  }
  void TearDown() override {
    Reset();
    gameClock = GameClock();
  }

  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
};
}  // namespace GuestTest
