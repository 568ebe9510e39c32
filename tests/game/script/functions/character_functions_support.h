#pragma once
// The character script functions' tavern: three guests (two of one resident, the third a lady
// renting a room) and two workers (a cook and a guard), over the scripted-event fixture.
#include <memory>
#include <string>
#include <vector>

#include "event_test_support.h"
#include "game/characters/resident.h"
#include "game/script/functions/script_character.h"
#include "game/tavern/room.h"
#include "support/fixture_tavern.h"

namespace CharacterScriptTest {
using namespace Ko;
using Strings = std::vector<std::string>;

class Fixture : public EventTest::Fixture {
 protected:
  void SetUp() override {
    EventTest::Fixture::SetUp();
    scriptList.currentCharacter.clear();
    tavern = std::make_unique<Ko::Test::FixtureTavern>();
    Resident &twin = AddResident(u"twin", u"Tam", u"folk");
    Resident &lady = AddResident(u"lady1", u"Ida", u"nobles");
    lady.special = u"lady";
    room = &tavern->room(-1, 10, 10, 12, 12);
    first = &Guest(twin, Vec(2, 0, 2));
    second = &Guest(twin, Vec(4, 0, 2));
    tenant = &Guest(lady, Vec(10, 0, 10));
    tenant->kind = u"lady";
    tenant->rentedRoom = room->id;
    room->renter.set(tenant);
    cook = &Worker(u"Bram", u"cook1", Vec(6, 0, 6));
    guard = &Worker(u"Oda", u"guard1", Vec(8, 0, 6));
  }
  void TearDown() override {
    scriptList.currentCharacter.clear();
    // The cards a test opened let go of the tavern's characters.
    guiGuest.guest.clear();
    guiGuest.open_ = 0;
    guiWorker.worker = nullptr;
    guiWorker.open_ = 0;
    tavern.reset();
    scenario.residents.clear();
    EventTest::Fixture::TearDown();
  }

  static Resident &AddResident(const Char *key, const Char *name, const Char *group) {
    Resident &r = *scenario.residents.getOrCreate(key);
    r.key = key;
    r.name = name;
    r.socialGroup = group;
    return r;
  }
  ::Guest &Guest(Resident &resident, const Vec &at) {
    ::Guest &g = tavern->guest(at);
    g.bindResident(&resident);
    return g;
  }
  ::Worker &Worker(const Char *name, const Char *profession, const Vec &at) {
    ::Worker &w = tavern->worker(at);
    w.name_ = name;
    w.professionKey = profession;
    return w;
  }
  static void Select(ChrBase *who) {
    if (who) scriptList.currentCharacter.set(who);
    else scriptList.currentCharacter.clear();
  }
  // How many values the call leaves on the Lua stack; -1 when the chunk fails.
  static int Count(const char *call) {
    lua_State *L = ScriptTest::L();
    const int top = lua_gettop(L);
    const std::string source = std::string("return ") + call;
    if (luaL_loadbufferx(L, source.c_str(), source.size(), "count", "t") != LUA_OK) {
      lua_settop(L, top);
      return -1;
    }
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    const int n = status == LUA_OK ? lua_gettop(L) - top : -1;
    lua_settop(L, top);
    return n;
  }

  std::unique_ptr<Ko::Test::FixtureTavern> tavern;
  Room *room = nullptr;
  ::Guest *first = nullptr, *second = nullptr, *tenant = nullptr;
  ::Worker *cook = nullptr, *guard = nullptr;
};
}  // namespace CharacterScriptTest
