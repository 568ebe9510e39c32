/*
 * Builds a guest's interaction menu, carries out the entry that was chosen, and rolls the loot the
 * guest carries. Entries hold an action number and a parameter, and onMenuChoice switches on those
 * numbers, so the two sides must be kept in step. Choosing to charm sets menuMode and reopens the
 * menu, which then lists the ladies once before the mode falls back to 0. Windows are reached
 * through guestMenuHooks, some choices post tasks, and others change the guest or its resident
 * directly. Locks are measured in total game hours, with the start time stamped on the resident
 * when a choice is made.
 */
#include "game/characters/guest_menu.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/text_keys.h"
#include "game/script/script_records.h"

using namespace Ko;

namespace {
namespace I = AssetIds::Image;

String Text(const Char *key) { return langTexts.get(String(key), false); }
// The new element is returned so that the caller can still adjust it, as ladyMenu does with the
// icon.
CentextMenuElem &Entry(Memc<CentextMenuElem> &list, Int action, const UID &icon, String label, Varible param) {
  return list.New().set(action, CacheRef<Image>(icon), static_cast<String &&>(label), param);
}
CentextMenuElem &Entry(Memc<CentextMenuElem> &list, Int action, const UID &icon, const Char *key, Int param = 0) {
  return Entry(list, action, icon, Text(key), Varible(param));
}
// The whole hours left of a lock, as the disabled entry's label shows them.
String LockedLabel(Dbl until, Dbl now) { return langTexts.getWithName(String(Int(until - now)), String(u"basic.praiseLocked"_tk)); }

// The guests of the kind, from the last of the list to the first.
Memc<Guest *> GuestsOfKind(const Char *kind) {
  Memc<Guest *> found;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Equal(Guests[i].kind, kind, true)) found.New() = &Guests[i];
  return found;
}

Bool CrupierAtWork() {
  for (Int i = 0; i < Workers.count(); ++i) {
    const Worker &w = Workers[i];
    if (Equal(w.professionGroup, u"crupier", true) || Equal(w.professionKey, u"crupier", true)) return true;
  }
  return false;
}

// The rent request still stands: no limit, or its end lies ahead.
Bool RentOpen(const Resident &r, Dbl now) { return r.tenantPeriod == 0 || Dbl(r.tenantSince) + r.tenantPeriod > now; }

// An unknown key posts nothing. The guest is attached after posting, as the character the task
// concerns.
void PostTask(const Char *key, Guest &guest) {
  const TaskBase *const *kind = taskRegistry.find(String(key));
  if (!kind) return;
  Task &task = taskManager.post(**kind);
  task.character.set(&guest);
}

// The kind is looked up before anything is pushed, so an unknown key leaves the character's
// actions as they were.
Bool StartAction(Character &character, const Char *key) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return false;
  Action &action = character.ai.pushAction();
  action.setup(*kind, character);
  return action.start(true);
}

struct LootRow {
  const Char *key, *name;
  UID icon;
};
// The order is part of the meaning: lootItem counts rows from 1, so roll 4 is gossips1 and roll 11
// is baggage3. A row inserted in the middle shifts every later roll.
const LootRow LootRows[] = {
    {u"gold1", u"Small Pouch", I::loot_gold1},          {u"gold2", u"Medium Pouch", I::loot_gold2},
    {u"gold3", u"Big Pouch", I::loot_gold3},            {u"gossips1", u"Trade Documents", I::loot_gossips1},
    {u"gossips2", u"Private Letters", I::loot_gossips2}, {u"gossips3", u"Guards Reports", I::loot_gossips3},
    {u"recipe1", u"Cookbook", I::loot_recipe1},         {u"wax1", u"City Stamp", I::loot_wax1},
    {u"baggage1", u"Small Baggage", I::loot_baggage1},  {u"baggage2", u"Baggage", I::loot_baggage2},
    {u"baggage3", u"Large Baggage", I::loot_baggage3},
};
constexpr Int LootRowCount = Int(sizeof(LootRows) / sizeof(LootRows[0]));
}  // namespace

LootItem lootItem(Int roll) {
  const LootRow &row = LootRows[roll >= 1 && roll <= LootRowCount ? roll - 1 : 0];
  LootItem item;
  item.key = row.key;
  item.name = row.name;
  item.icon = CacheRef<Image>(row.icon);
  return item;
}

void Guest::rollLoot() {
  loot.clear();
  // A draw of zero or less leaves the loot empty, so many guests carry nothing and none has more
  // than three items. Items are drawn independently and may repeat.
  const Int n = Random(Int(-3), Int(3));
  for (Int i = 0; i < n; ++i) loot.New() = lootItem(Random(Int(1), LootRowCount));
}

Memc<CentextMenuElem> Guest::menu() {
  // While the mode is 1 the list of ladies replaces the whole menu, the guest's own commands
  // included.
  if (menuMode == 1) return ladyMenu();
  Memc<CentextMenuElem> list;
  const Dbl now = gameClock.totalHours;
  Entry(list, 3, I::guest_about, u"basic.about"_tk);
  if (Resident *r = checkedResident()) {
    if (r->watched) Entry(list, 59, I::guest_unwatch, u"basic.unwatch"_tk);
    else Entry(list, 57, I::guest_watch, u"basic.watch"_tk);
    if (r->visiting) {
      Entry(list, 60, I::guest_kickOut, u"basic.kickOut"_tk);
      Entry(list, 63, I::guest_vip, u"basic.vip"_tk);
      if (CrupierAtWork()) Entry(list, 66, I::guest_steal, u"basic.steal"_tk);
    }
    // Rent is offered to a tenant without a room while the request stands. With a start at hour
    // 100 and a period of 48 it is open at 147 and gone at 148; a period of 0 never ends.
    if (r->tenant && rentedRoom < 0 && RentOpen(*r, now)) Entry(list, 65, I::guest_rent, u"basic.rent"_tk);
    if (!Equal(kind, u"lady", true) && !Equal(kind, u"bard", true) && !secondKind &&
        !Equal(ai.state.currentKeyText(), u"escorted")) {
      const Memc<Guest *> ladies = GuestsOfKind(u"lady");
      // The search stops at the first lady who has this guest as her client or who rents a room.
      // Only the second case adds the entry, so it appears at most once.
      for (Int i = 0; i < ladies.count(); ++i) {
        const Resident *lady = ladies[i]->validResident();
        if (lady && lady->hostess.clientChr() == this) break;
        if (ladies[i]->rentedRoom >= 0) {
          // The parameter 1 is what onMenuChoice copies into menuMode to switch the reopened menu
          // to the ladies.
          Entry(list, 41, I::guest_charm, u"basic.charm"_tk, 1);
          break;
        }
      }
    }
    if (Equal(kind, u"bard", true)) {
      // With a last performance at hour 100 and a lock of 24, the entry is disabled up to and
      // including hour 124. At 120.5 the label shows 3, because the remaining 3.5 hours are cut to
      // whole ones.
      const Dbl last = r->lastPerformance;
      const Flt lock = r->performanceLock;
      // The lock includes its last hour: at its very end the entry is still disabled.
      if (lock > 0 && last + lock >= now)
        Entry(list, 0, I::guest_praiseLocked, LockedLabel(last + lock, now), Varible(Int(0)));
      else
        Entry(list, 40, I::guest_performance, u"basic.performance"_tk);
    }
    if (Equal(kind, u"adventurer", true)) Entry(list, 87, I::guest_quests, u"basic.quests"_tk);
  }
  // The guest's own commands come last and are added even when it has no resident.
  for (Int i = 0; i < commands.count(); ++i) list.New() = commands[i];
  return list;
}

Memc<CentextMenuElem> Guest::ladyMenu() {
  Memc<CentextMenuElem> list;
  const Dbl now = gameClock.totalHours;
  const Memc<Guest *> ladies = GuestsOfKind(u"lady");
  for (Int i = 0; i < ladies.count(); ++i) {
    Guest &lady = *ladies[i];
    if (lady.rentedRoom < 0) continue;
    Resident *r = lady.checkedResident();
    if (!r) continue;
    const Dbl last = r->hostess.lastServiceTime;
    const Flt lock = r->hostess.cooldownHours;
    // With a last service at hour 50 and a cooldown of 12 she is locked at 61 but no longer at 62.
    // She can also be busy without a lock, which still withholds the charm action.
    const Bool locked = last + lock > now;
    const Bool busy = locked || r->hostess.busy;
    // Her first icon stands for busy, the second for available.
    const UID image = busy ? r->hostess.menuIconA : r->hostess.menuIconB;
    // A locked lady shows her remaining hours under action 0, and a busy one her name under 43;
    // neither has a case in onMenuChoice, so choosing them does nothing there. A free lady gets 42
    // with her name as the parameter, by which she is found again.
    CentextMenuElem &entry = locked ? Entry(list, 0, image, LockedLabel(last + lock, now), Varible(Int(0)))
                                    : Entry(list, busy ? 43 : 42, image, lady.name(), Varible(lady.name()));
    if (!image.valid()) entry.icon = r->portrait;
  }
  // The mode holds for one list, so the next call of menu() shows the ordinary entries again.
  menuMode = 0;
  return list;
}

void Guest::onMenuChoice(CentextMenuElem choice) {
  TulObject::onMenuChoice(choice);
  const Dbl now = gameClock.totalHours;
  switch (choice.action) {
    case 3:
      if (guestMenuHooks.openCard) guestMenuHooks.openCard(*this);
      break;
    case 40:
      if (!Equal(kind, u"bard", true)) break;
      // The lock that menu() reads starts with the choice itself, whether or not the action can
      // then be started.
      if (Resident *r = validResident()) r->lastPerformance = Flt(now);
      stopMove();
      StartAction(*this, u"performance");
      break;
    case 41:
      menuMode = choice.param.asInt();
      if (guestMenuHooks.reopenMenu) guestMenuHooks.reopenMenu(*this);
      break;
    case 42: {
      // The entry carries a name and not a pointer, so a lady who has left since the menu was
      // built is simply not found. If two share a name, the one later in Guests is taken.
      const String wanted = choice.param.toText();
      Guest *lady = nullptr;
      const Memc<Guest *> ladies = GuestsOfKind(u"lady");
      for (Int i = 0; i < ladies.count() && !lady; ++i)
        if (Equal(ladies[i]->name(), wanted)) lady = ladies[i];
      if (!lady) {
        menuMode = 0;
        break;
      }
      // Room and path are tested before anything is changed, so a refused choice leaves both
      // guests as they were.
      if (lady->rentedRoom < 0 || !lady->canReachChangingArea()) break;
      // Both drop their current actions before their states change, and each is then given the
      // other as partner.
      ai.cancelAllActions(true);
      lady->ai.cancelAllActions(true);
      lady->ai.state.switchTo(String(u"escorting"), false);
      lady->ai.state.partner.set(this);
      // This stamp starts the cooldown that ladyMenu checks.
      if (Resident *r = lady->validResident()) r->hostess.lastServiceTime = Flt(now);
      ai.state.switchTo(String(u"escorted"), false);
      // The escorted state becomes the default as well as the current one.
      setDefaultState(String(u"escorted"));
      ai.state.partner.set(lady);
      lady->ai.cancelAllActions(true);
      lady->stopMove();
      break;
    }
    case 57:
    case 59:
      if (Resident *r = validResident()) r->watched = choice.action == 57;
      break;
    case 60:
      // Nothing happens to the guest at this point; the task is posted with the guest as its
      // character.
      PostTask(u"kickOut", *this);
      break;
    case 61:
      PostTask(u"gossip", *this);
      break;
    case 66:
      PostTask(u"stealFromGuest", *this);
      break;
    case 63:
      // The same entry switches the mark on and off, since menu() offers it in both cases.
      vip = !vip;
      break;
    case 65:
      if (guestMenuHooks.openRentWindow) guestMenuHooks.openRentWindow(*this);
      break;
    case 83:
      // The character is set before the mode is switched, so that the mode has it from the start.
      modePossesion.possessed.set(this);
      setMode(ModeId::Possession);
      break;
    case 85:
    case 86:
      runCustomCommand(choice);
      break;
    case 87:
      if (guestMenuHooks.openQuests) guestMenuHooks.openQuests(*this);
      break;
    default:
      break;
  }
}
