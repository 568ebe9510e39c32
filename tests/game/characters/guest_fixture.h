#pragma once
// Guests in the guest list with residents, groups, a menu and a clock of the test's choosing, and
// stand-ins for the needs, requirements, rooms and notifications that record what they are asked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/ai.h"
#include "game/characters/character_hooks.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/stuck_characters.h"
#include "game/content/scenario.h"
#include "game/frame/game_clock.h"
#include "game/frame/game_hooks.h"
#include "game/frame/settings.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"

namespace GuestTest {
using namespace Ko;

inline std::string Text(const String &s) { return std::string(String8(s)()); }

// Something selectable that stands somewhere.
class Spot : public TulObject {
 public:
  Spot() { setId(UID().makeNew()); }
  Vec pos() const override { return at; }
  Int roomId() const override { return -1; }
  Vec at;
};

// One need of a stand-in list.
struct FakeNeed {
  std::string name;
  bool defined = true;
  int failures = 0;
  bool done = false;
  float weight = 0, weight2 = 0;
  bool available = true;
  const char *action = "doNothing";  // the kind that serves it; null for none
};

struct Note {
  std::string text;
  Int kind;
};

// Everything the stand-ins were asked, and what they answer.
struct World {
  std::map<const Character *, std::vector<FakeNeed>> needs;
  std::map<const Guest *, float> satisfaction;
  std::map<const Guest *, std::map<std::string, float>> levels;
  bool reviewDue = true;
  bool warns = false;
  std::vector<std::string> calls;  // "requirements", "reset", "bark", "equip" ...
  std::vector<Note> notes;
  std::vector<std::pair<std::string, Int>> voices;
  std::vector<std::string> opinions, texts;
  Int exhibits = 0;
  float roomDirt = 50, roomQuality = 50;
  Int litLights = 1;
  std::string roomStyle = "Plain";
  std::map<const Room *, Character *> tenants;
};
inline World world;

inline void InstallStandIns() {
  GuestHooks &h = guestHooks;
  h.needCount = [](const Character &c) { return Int(world.needs[&c].size()); };
  h.needAt = [](const Character &c, Int i, NeedInfo &n) {
    const std::vector<FakeNeed> &list = world.needs[&c];
    if (i < 0 || i >= Int(list.size())) return false;
    const FakeNeed &f = list[size_t(i)];
    n.name = f.name.c_str();
    n.defined = f.defined;
    n.failures = f.failures;
    n.done = f.done;
    n.weight = f.weight;
    n.weight2 = f.weight2;
    return true;
  };
  h.needAvailable = [](Character &c, Int i) { return world.needs[&c][size_t(i)].available; };
  h.needAction = [](Character &c, Int i) -> const ActionBase * {
    const char *key = world.needs[&c][size_t(i)].action;
    return key ? findAction(String(key)) : nullptr;
  };
  h.setNeedFailures = [](Character &c, Int i, Int failures) { world.needs[&c][size_t(i)].failures = failures; };
  h.markNeedDone = [](Character &c, Int i) { world.needs[&c][size_t(i)].done = true; };
  h.removeNeed = [](Character &c, Int i) {
    std::vector<FakeNeed> &list = world.needs[&c];
    list.erase(list.begin() + i);
  };
  h.updateRequirements = [](Guest &) { world.calls.push_back("requirements"); };
  h.satisfaction = [](Guest &g) { return world.satisfaction[&g]; };
  h.requirementLevel = [](Guest &g, const String &name) -> Flt * {
    std::map<std::string, float> &levels = world.levels[&g];
    auto found = levels.find(Text(name));
    return found == levels.end() ? nullptr : &found->second;
  };
  h.tenancyReviewDue = [](Guest &) { return world.reviewDue; };
  h.warnUnhappy = [](Guest &) { return world.warns; };
  h.resetRequirements = [](Guest &) { world.calls.push_back("reset"); };
  h.residentBark = [](Resident &) { world.calls.push_back("bark"); };
  h.objectGroupCount = [](const Char *) { return world.exhibits; };
  h.roomDirt = [](const Room &) { return Flt(world.roomDirt); };
  h.roomQuality = [](const Room &) { return Flt(world.roomQuality); };
  h.roomLitLights = [](const Room &) { return world.litLights; };
  h.roomStyle = [](const Room &, Int) { return String(world.roomStyle.c_str()); };
  h.setRoomTenant = [](Room &room, Character *tenant) { world.tenants[&room] = tenant; };
  h.notify = [](const String &text, Int kind, const Image *, const Image *, TulObject *) {
    world.notes.push_back({Text(text), kind});
  };
  h.addOpinion = [](const Image *, const String &, const String &key) { world.opinions.push_back(Text(key)); };
  h.floatingText = [](const String &text, const Vec &) { world.texts.push_back(Text(text)); };
  tavernHooks.playVoiceLine = [](const Char *name, Flt cooldown) {
    world.voices.push_back({Text(name), Int(cooldown)});
  };
}

// What every guest test resets and builds.
struct GuestTools {
  static void Reset() {
    Guests.clear();
    orderList.clear();
    stuckCharacters.clear();
    guestHooks = GuestHooks();
    characterHooks = CharacterHooks();
    objectHooks = ObjectHooks();
    actionHooks = ActionHooks();
    aiHooks = AIHooks();
    gameStateHooks = GameStateHooks();
    tavernHooks = TavernHooks();
    installGuestHooks();
    world = World();
    scenario.residents.clear();
    scenario.socialGroups.clear();
    scenario.recipes.clear();
    scenario.scripts.clear();
    scenario.localMap.clear();
    Rooms.clear();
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
