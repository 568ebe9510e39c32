// Script functions that count and steer the guests: presence, counts, rooms and tenancy, panic
// and hiding, tips and patience, the groups' favour and bar fights.
#include <lua.hpp>

#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/brawl_fights.h"
#include "game/characters/character_state.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/text_keys.h"
#include "game/script/functions/script_character.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/gui/game_gui.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The first guest of the list bound to the resident of the key; a guest without a resident is
// logged and passed over.
Guest *GuestOfResident(const String &key) {
  // The whole list is reported to ScriptVisits before the walk, even though the walk stops at the
  // first match.
  ScriptVisits(Guests.count());
  for (Int i = 0; i < Guests.count(); ++i)
    if (const Resident *r = Guests[i].checkedResident())
      if (Equal(r->key, key)) return &Guests[i];
  return nullptr;
}

// An empty group matches every resident, so GuestsNumber() and GuestsVisiting() without an
// argument count over all groups.
Bool InGroup(const Resident &r, const String &group) { return !group.is() || Equal(r.socialGroup, group); }

// The test is called only for guests that validResident gives a resident for, so it may use the
// resident reference without a null check.
template <typename F> Int CountGuests(F counts) {
  ScriptVisits(Guests.count());
  Int n = 0;
  for (Int i = 0; i < Guests.count(); ++i)
    if (const Resident *r = Guests[i].validResident())
      if (counts(Guests[i], *r)) ++n;
  return n;
}

// A key that findAction doesn't know leaves the character's action list as it was.
void GiveActionOf(Character &who, const Char *key) {
  if (const ActionBase *kind = findAction(String(key))) GiveAction(who, *kind);
}

// Stops and drops what it carries; workers, tenants and guests made to stay hide, the rest flee.
void FleeOrHide(Character &who) {
  who.stopMove();
  who.dropCarried();
  const Guest *guest = asGuest(&who);
  // The null test must stay first: asGuest gives null for a worker, which settles the answer
  // before the guest's fields are read. Room id 0 counts as rented; -1 means no room.
  const Bool stays = !guest || guest->rentedRoom >= 0 || guest->tenancyLocked;
  GiveActionOf(who, stays ? u"guestFleeHide" : u"guestFlee");
}

// Wipes what the guest wanted, was heading for and was doing, then restarts it from the wandering
// state. The default state has to be set before switchToDefault, or the guest would go back to its
// earlier default. The chat and its random pool are emptied so that the fire line is the one entry
// left.
void Panic(Guest &g) {
  g.running = 1;
  g.needs.clear();
  g.releaseTargets(true);
  g.ai.actions.clear();
  g.setDefaultState(String(u"wonderGuest"));
  g.ai.state.switchToDefault(false);
  g.chat.clear();
  g.chat.randomPool.clear();
  g.chat.randomPool.New() = u"chats.fire"_tk;
}

// The fighting module of the character the open guest card shows; null without one.
FightingModule *CardFighter() {
  Character *shown = guestCardCharacter();
  return shown ? shown->fightingModule() : nullptr;
}

// Null for an unknown key, so callers must test the result before using the group.
SocialGroup *GroupArg(lua_State *L) { return scenario.socialGroups.find(ScriptArgText(L, 1)); }
}  // namespace

int Lua_GuestInTavern(lua_State *L) { return ScriptReturnFlag(L, GuestOfResident(ScriptArgText(L, 1)) != nullptr); }

int Lua_GuestRentedRoomId(lua_State *L) {
  // Without an argument the question is about the current script guest, otherwise about the guest
  // of the named resident. The answer is -1 both when there is no such guest and when the guest
  // rents nothing.
  if (ScriptArgCount(L) < 1) {
    Guest *guest = ScriptGuest();
    return ScriptReturnInt(L, guest ? guest->rentedRoom : -1);
  }
  Guest *guest = GuestOfResident(ScriptArgText(L, 1));
  return ScriptReturnInt(L, guest ? guest->rentedRoom : -1);
}

int Lua_TenantCount(lua_State *L) {
  // The group is required here. The test below is a plain Equal, not InGroup, so an empty key
  // isn't a wildcard.
  if (ScriptArgCount(L) < 1) return ScriptReturnInt(L, 0);
  const String group = ScriptArgText(L, 1);
  ScriptVisits(Guests.count());
  Int n = 0;
  for (Int i = 0; i < Guests.count(); ++i)
    if (const Resident *r = Guests[i].checkedResident())
      if (Equal(r->socialGroup, group) && Guests[i].rentedRoom >= 0) ++n;
  return ScriptReturnInt(L, n);
}

// A tenant counts even while outside the rooms: with room -1 and rentedRoom 4 a visiting resident
// is counted here, but not by GuestsVisiting, which asks for a current room.
int Lua_GuestsNumber(lua_State *L) {
  const String group = ScriptArgText(L, 1);
  return ScriptReturnNumber(L, CountGuests([&](const Guest &g, const Resident &r) {
    return InGroup(r, group) && r.visiting && (g.room >= 0 || g.rentedRoom >= 0);
  }));
}

int Lua_GuestsVisiting(lua_State *L) {
  const String group = ScriptArgText(L, 1);
  return ScriptReturnNumber(L, CountGuests([&](const Guest &g, const Resident &r) { return InGroup(r, group) && g.room >= 0; }));
}

// The people inside the rooms above the storey below the floor.
int Lua_PeopleUpstairs(lua_State *L) { return ScriptReturnNumber(L, countPeopleAbove(ScriptArgInt(L, 1, 1) - 1)); }

int Lua_guestsHappy(lua_State *L) { return ScriptReturnNumber(L, statistics.guestsHappy.sumOfLast(ScriptArgInt(L, 1, -1))); }

int Lua_VisitsNumber(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnNumber(L, statistics.guestVisits.sumOfLast(-1));
  const Statistic *series = statistics.visitsByGroup.find(ScriptArgText(L, 1));
  return ScriptReturnNumber(L, series ? series->sumOfLast(-1) : 0);
}

// Tips are locked while they are not unlocked.
int Lua_GuestTipLocked(lua_State *L) {
  // The argument says "locked" while the stored flag says "unlocked", so it is inverted on the way
  // in and again on the way out: GuestTipLocked(true) stores 0 and returns true.
  if (ScriptArgCount(L) >= 1) tavernState.tipsUnlocked = ScriptArgFlag(L, 1) ? 0 : 1;
  return ScriptReturnFlag(L, !tavernState.tipsUnlocked);
}

int Lua_GuestsPatience(lua_State *L) {
  // The type must be a real Lua number. A numeric string or nil changes nothing and the call just
  // reads the value.
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) tavernState.guestPatience = ScriptArgFloat(L, 1);
  return ScriptReturnNumber(L, tavernState.guestPatience);
}

int Lua_GuestsPanick(lua_State *) {
  ScriptVisits(Guests.count());
  for (Int i = Guests.count() - 1; i >= 0; --i) Panic(Guests[i]);
  return 0;
}

int Lua_ForceGuestsHide(lua_State *) {
  ScriptVisits(Guests.count());
  for (Int i = 0; i < Guests.count(); ++i) FleeOrHide(Guests[i]);
  ScriptVisits(Workers.count());
  for (Int i = 0; i < Workers.count(); ++i) FleeOrHide(Workers[i]);
  return 0;
}

int Lua_TerminateTenant(lua_State *) {
  Guest *guest = asGuest(ScriptChr());
  if (!guest) return 0;
  // The room is looked up before anything is changed, so a guest whose room id finds no room keeps
  // its state. Past this point both sides of the tenancy are cleared together: the guest's room id
  // and the room's renter.
  Room *room = guest->rentedRoom >= 0 ? Rooms.find(guest->rentedRoom) : nullptr;
  if (!room) return 0;
  guest->rentedRoom = -1;
  guest->setDefaultState(String(u"wonderGuest"));
  room->renter.clear();
  return 0;
}

// Looks at the rooms, not at the current character: one rentable room with a door is enough for
// true.
int Lua_ChrCanRent(lua_State *L) {
  ScriptVisits(Rooms.count());
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Rooms[i].hasDoor() && Rooms[i].isRentable()) return ScriptReturnFlag(L, true);
  return ScriptReturnFlag(L, false);
}

int Lua_ChrRentRoom(lua_State *) {
  if (Guest *guest = asGuest(ScriptChr()))
    openRentRoomFor(*guest);
  return 0;
}

int Lua_FavorPercentage(lua_State *L) {
  const SocialGroup *group = GroupArg(L);
  return ScriptReturnNumber(L, group ? group->favorShare : -1);
}

int Lua_ChangeFavor(lua_State *L) {
  const SocialGroup *group = GroupArg(L);
  if (!group) return ScriptReturnNumber(L, -1);
  // The change goes through changeFavor by key, and the group's favour is read afterwards. With
  // one argument the call only reads.
  if (ScriptArgCount(L) >= 2) changeFavor(group->key, ScriptArgFloat(L, 2));
  return ScriptReturnNumber(L, group->favor);
}

// Writes the favour as an absolute value. It is also registered as GetFavor, which works because a
// call with the key alone skips the write.
int Lua_SetFavor(lua_State *L) {
  SocialGroup *group = ScriptArgCount(L) >= 1 ? GroupArg(L) : nullptr;
  if (!group) return ScriptReturnNumber(L, -1);
  if (ScriptArgCount(L) >= 2 && lua_type(L, 2) == LUA_TNUMBER) group->favor = ScriptArgFloat(L, 2);
  return ScriptReturnNumber(L, group->favor);
}

int Lua_Riot(lua_State *) {
  // Makes five draws, and a guest may be drawn more than once. A draw that hits a guest without a
  // rented room is spent, so between none and five actions are given. Testing the count keeps
  // Random from being asked for an index into an empty list.
  for (Int round = 0; round < 5 && Guests.count(); ++round) {
    Guest &g = Guests[Int(Random(UInt(Guests.count())))];
    if (g.rentedRoom >= 0) GiveActionOf(g, u"guestFussUp");
  }
  return 0;
}

int Lua_Riot2(lua_State *) {
  brawlController.startRiot();
  return 0;
}

int Lua_SetBrawlsActive(lua_State *L) {
  if (ScriptArgCount(L) >= 1) brawlController.setActive(ScriptArgFlag(L, 1));
  return ScriptReturnLast(L);
}

int Lua_SetBrawlStat(lua_State *L) {
  FightingModule *m = CardFighter();
  if (!m || ScriptArgCount(L) < 2) return 0;
  const String stat = ScriptArgText(L, 1);
  const Flt value = ScriptArgFloat(L, 2);
  // Pairs each script name with a pointer to the field it sets, so a plain stat needs just one
  // more row here.
  const struct {
    const Char *name;
    Flt FightingModule::*field;
  } stats[] = {{u"Fear", &FightingModule::fear},         {u"Will", &FightingModule::will},
               {u"Strength", &FightingModule::strength}, {u"Speed", &FightingModule::speed},
               {u"WillDecay", &FightingModule::willDecay}, {u"Evasion", &FightingModule::evasion}};
  for (const auto &s : stats)
    if (Equal(stat, s.name)) {
      m->*s.field = value;
      return ScriptReturnLast(L);
    }
  // Endurance stands outside the table because it writes two fields: SetBrawlStat("Endurance", 40)
  // sets both the maximum and the current value to 40.
  if (Equal(stat, u"Endurance")) {
    m->enduranceMax = value;
    m->endurance = value;
    return ScriptReturnLast(L);
  }
  return 0;
}

int Lua_SetGuestFightable(lua_State *L) {
  FightingModule *m = CardFighter();
  if (!m) return 0;
  if (ScriptArgCount(L) >= 1) m->setFightable(ScriptArgFlag(L, 1));
  return ScriptReturnLast(L);
}
