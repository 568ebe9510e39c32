/*
 * Gives each character state its constant properties and builds one const prototype of each for
 * all characters to share. The constructors only write fields of the base class, and a field that
 * a constructor leaves out keeps the base's value. A prototype is then reached by position through
 * CharacterStatePrototypes, or by name through the map that CharacterStateRegistry::entries
 * returns. What differs from character to character travels in the CharacterState handed to the
 * methods, so the prototypes themselves can stay const. Order matters here: the prototypes are
 * defined first, and the block that registers their names follows.
 */
#include "game/characters/character_states.h"

#include "content/asset_ids.h"

using namespace Ko;

namespace {
namespace Icon = AssetIds::Image;
}  // namespace

// Sets the same data as ChrStateWorkingSick; only the name and the overridden update tell the two
// apart.
ChrStateWorking::ChrStateWorking() : CharacterStateBase(u"working") {
  icon = Icon::state_work;
}
ChrStateWorkingSick::ChrStateWorkingSick() : CharacterStateBase(u"workingSick") {
  icon = Icon::state_work;
}
ChrStateBreak::ChrStateBreak() : CharacterStateBase(u"break") {
  icon = Icon::state_break;
}
// endsAtLimit is paired with a duration, here 12. States that set a duration without the flag,
// such as ChrStateBreak's neighbour ChrStateGambling, keep the base's rule for when the time is
// up.
ChrStateDiscover::ChrStateDiscover() : CharacterStateBase(u"discover") {
  endsAtLimit = 1;
  icon = Icon::state_discover;
  duration = 12.0f;
}
// Both run flags are set because a dead or unconscious character can be carried too, and its
// update must go on following the carrier.
ChrStateCarried::ChrStateCarried() : CharacterStateBase(u"carried") {
  chatBubbles = 0;
  approachable = 0;
  fussTarget = 0;
  runsWhenDead = 1;
  runsWhenUnconscious = 1;
  priority = 5;
}
// The strictest of the bed states: no bubbles, not approachable, no fuss target and priority 5.
// ChrStateGuestSleeping shares the icon and the duration of 8 but stays at priority 3 and leaves
// fussTarget alone.
ChrStateSleep::ChrStateSleep() : CharacterStateBase(u"sleeping") {
  endsAtLimit = 1;
  icon = Icon::state_sleep;
  duration = 8.0f;
  chatBubbles = 0;
  approachable = 0;
  fussTarget = 0;
  priority = 5;
}
// approachable is left at the base's value, unlike in the sleeping states, although bubbles and
// fuss are off.
ChrStateStuckForever::ChrStateStuckForever() : CharacterStateBase(u"stuckForever") {
  icon = Icon::state_stuck;
  chatBubbles = 0;
  fussTarget = 0;
  priority = 3;
}
// Shares the sleep icon, but with a limit of 99 instead of 8 and priority 3 instead of 5.
ChrStateEmployeeRestInBed::ChrStateEmployeeRestInBed() : CharacterStateBase(u"restInBed") {
  endsAtLimit = 1;
  icon = Icon::state_sleep;
  duration = 99.0f;
  chatBubbles = 0;
  approachable = 0;
  priority = 3;
}
ChrStateGambling::ChrStateGambling() : CharacterStateBase(u"gamble") {
  icon = Icon::state_gamble;
  duration = 4.0f;
  priority = 3;
}
ChrStateFired::ChrStateFired() : CharacterStateBase(u"fired") {
  icon = Icon::state_chat;
  fussTarget = 0;
  priority = 3;
}
// One of five states that set servable; the others are smoking, eating, wedding and guest
// chatting. No icon is set, so the base's stays.
ChrStateGuestWaiting::ChrStateGuestWaiting() : CharacterStateBase(u"WaitingGuest") {
  duration = 4.0f;
  servable = 1;
  priority = 3;
}
ChrStateGuestWonder::ChrStateGuestWonder() : CharacterStateBase(u"wonderGuest") {
  icon = Icon::state_guest;
  duration = 2.0f;
}
ChrStateGuestPlaying::ChrStateGuestPlaying() : CharacterStateBase(u"playingGuest") {
  endsAtLimit = 1;
  icon = Icon::state_guest;
  duration = 2.0f;
}
ChrStateGuestSmoking::ChrStateGuestSmoking() : CharacterStateBase(u"smokingGuest") {
  endsAtLimit = 1;
  icon = Icon::state_smoke;
  duration = 4.0f;
  servable = 1;
}
ChrStateGuestLeaving::ChrStateGuestLeaving() : CharacterStateBase(u"leavingGuest") {
  approachable = 0;
  fussTarget = 0;
}
// Matches ChrStateGuestLeaving except for priority 3, which leaving does not set.
ChrStateGuestFleeing::ChrStateGuestFleeing() : CharacterStateBase(u"fleeingGuest") {
  approachable = 0;
  fussTarget = 0;
  priority = 3;
}
ChrStateEating::ChrStateEating() : CharacterStateBase(u"eatingGuest") {
  endsAtLimit = 1;
  duration = 2.0f;
  servable = 1;
}
// The limit is 0 while endsAtLimit is set, so this class supplies no length of its own. Its
// partner state ChrStateEscorted sets neither field; both share the icon, approachable off and
// priority 5, and should be kept alike.
ChrStateEscorting::ChrStateEscorting() : CharacterStateBase(u"escorting") {
  endsAtLimit = 1;
  icon = Icon::state_escort;
  duration = 0.0f;
  approachable = 0;
  priority = 5;
}
ChrStateEscorted::ChrStateEscorted() : CharacterStateBase(u"escorted") {
  icon = Icon::state_escort;
  approachable = 0;
  priority = 5;
}
ChrStateGuestSleeping::ChrStateGuestSleeping() : CharacterStateBase(u"sleepingGuest") {
  endsAtLimit = 1;
  icon = Icon::state_sleep;
  duration = 8.0f;
  chatBubbles = 0;
  approachable = 0;
  priority = 3;
}
// Priority is not raised here, although ChrStateGuestFleeing and ChrStateTavernFire both use 3.
ChrStateGuestFighting::ChrStateGuestFighting() : CharacterStateBase(u"fightingGuest") {
  icon = Icon::state_guest;
  approachable = 0;
}
ChrStateTavernFire::ChrStateTavernFire() : CharacterStateBase(u"tavernFire") {
  icon = Icon::state_fire;
  approachable = 0;
  priority = 3;
}
// Uses the same flags and priority as ChrStateCarried, plus an icon. runsWhenDead matters most
// here, since the character in this state is dead and its update still has work to do.
ChrStateDead::ChrStateDead() : CharacterStateBase(u"dead") {
  icon = Icon::state_sleep;
  chatBubbles = 0;
  approachable = 0;
  fussTarget = 0;
  runsWhenDead = 1;
  runsWhenUnconscious = 1;
  priority = 5;
}
ChrStateGuestGambling::ChrStateGuestGambling() : CharacterStateBase(u"gambleGuest") {
  icon = Icon::state_gamble;
  duration = 4.0f;
}
// Sets runsWhenUnconscious but not runsWhenDead: the update that gets the character up must run
// while it is unconscious, and has no purpose once it is dead.
ChrStatePassedOut::ChrStatePassedOut() : CharacterStateBase(u"passedOut") {
  icon = Icon::state_sleep;
  duration = 4.0f;
  chatBubbles = 0;
  fussTarget = 0;
  runsWhenUnconscious = 1;
  priority = 5;
}
ChrStateGuestRent::ChrStateGuestRent() : CharacterStateBase(u"rent") {
  duration = 2.0f;
}
ChrStateGuestPerformance::ChrStateGuestPerformance() : CharacterStateBase(u"performance") {
  endsAtLimit = 1;
  icon = Icon::state_guest;
  duration = 8.0f;
  approachable = 0;
}
ChrStateGuestWedding::ChrStateGuestWedding() : CharacterStateBase(u"wedding") {
  icon = Icon::state_guest;
  duration = 2.0f;
  servable = 1;
}
// No duration is set because the length of the chat comes from its Action, not from the state.
ChrStateGuestChatting::ChrStateGuestChatting() : CharacterStateBase(u"guestChatting") {
  icon = Icon::state_chat;
  fussTarget = 0;
  servable = 1;
  priority = 3;
}
ChrStateGuestLove::ChrStateGuestLove() : CharacterStateBase(u"love") {
  endsAtLimit = 1;
  icon = Icon::state_escort;
  duration = 8.0f;
}
// Reached only through the table of prototypes, as it has no row among the registered names.
ChrStateGuestTenant::ChrStateGuestTenant() : CharacterStateBase(u"tenant") {
  icon = Icon::state_guest;
  duration = 2.0f;
}

namespace {
// Objects in one source file are initialised from top to bottom, so these are complete before
// RegistryBuilt runs further down. Code in other files that runs during static initialisation has
// no such guarantee.
const ChrStateWorking chrStateWorkingPrototype;
const ChrStateWorkingSick chrStateWorkingSickPrototype;
const ChrStateBreak chrStateBreakPrototype;
const ChrStateDiscover chrStateDiscoverPrototype;
const ChrStateCarried chrStateCarriedPrototype;
const ChrStateSleep chrStateSleepPrototype;
const ChrStateStuckForever chrStateStuckForeverPrototype;
const ChrStateEmployeeRestInBed chrStateEmployeeRestInBedPrototype;
const ChrStateGambling chrStateGamblingPrototype;
const ChrStateFired chrStateFiredPrototype;
const ChrStateGuestWaiting chrStateGuestWaitingPrototype;
const ChrStateGuestWonder chrStateGuestWonderPrototype;
const ChrStateGuestPlaying chrStateGuestPlayingPrototype;
const ChrStateGuestSmoking chrStateGuestSmokingPrototype;
const ChrStateGuestLeaving chrStateGuestLeavingPrototype;
const ChrStateGuestFleeing chrStateGuestFleeingPrototype;
const ChrStateEating chrStateEatingPrototype;
const ChrStateEscorting chrStateEscortingPrototype;
const ChrStateEscorted chrStateEscortedPrototype;
const ChrStateGuestSleeping chrStateGuestSleepingPrototype;
const ChrStateGuestFighting chrStateGuestFightingPrototype;
const ChrStateTavernFire chrStateTavernFirePrototype;
const ChrStateDead chrStateDeadPrototype;
const ChrStateGuestGambling chrStateGuestGamblingPrototype;
const ChrStatePassedOut chrStatePassedOutPrototype;
const ChrStateGuestRent chrStateGuestRentPrototype;
const ChrStateGuestPerformance chrStateGuestPerformancePrototype;
const ChrStateGuestWedding chrStateGuestWeddingPrototype;
const ChrStateGuestChatting chrStateGuestChattingPrototype;
const ChrStateGuestLove chrStateGuestLovePrototype;
const ChrStateGuestTenant chrStateGuestTenantPrototype;
}  // namespace

// The rows follow the order of the definitions above, and code that uses an index depends on it. A
// new state needs a row here and a higher CharacterStatePrototypeCount: with too small a count
// this does not compile, and with too large a one the last entries are null.
const CharacterStateBase *const CharacterStatePrototypes[CharacterStatePrototypeCount] = {
    &chrStateWorkingPrototype,
    &chrStateWorkingSickPrototype,
    &chrStateBreakPrototype,
    &chrStateDiscoverPrototype,
    &chrStateCarriedPrototype,
    &chrStateSleepPrototype,
    &chrStateStuckForeverPrototype,
    &chrStateEmployeeRestInBedPrototype,
    &chrStateGamblingPrototype,
    &chrStateFiredPrototype,
    &chrStateGuestWaitingPrototype,
    &chrStateGuestWonderPrototype,
    &chrStateGuestPlayingPrototype,
    &chrStateGuestSmokingPrototype,
    &chrStateGuestLeavingPrototype,
    &chrStateGuestFleeingPrototype,
    &chrStateEatingPrototype,
    &chrStateEscortingPrototype,
    &chrStateEscortedPrototype,
    &chrStateGuestSleepingPrototype,
    &chrStateGuestFightingPrototype,
    &chrStateTavernFirePrototype,
    &chrStateDeadPrototype,
    &chrStateGuestGamblingPrototype,
    &chrStatePassedOutPrototype,
    &chrStateGuestRentPrototype,
    &chrStateGuestPerformancePrototype,
    &chrStateGuestWeddingPrototype,
    &chrStateGuestChattingPrototype,
    &chrStateGuestLovePrototype,
    &chrStateGuestTenantPrototype,
};

// The map is a local static, so it is created on the first call and exists even if another file
// asks for it during static initialisation. Until RegistryBuilt has run it holds no names from
// this file.
Map<String, const CharacterStateBase *> &CharacterStateRegistry::entries() {
  static Map<String, const CharacterStateBase *> map(64, [](const String &a, const String &b) { return Compare(a, b, true); });
  return map;
}

namespace {
// After every prototype: the tenant is built but no name leads to it.
const Bool RegistryBuilt = [] {
  struct Entry {
    const Char *key;
    const CharacterStateBase *prototype;
  };
  // The 34 rows cover 30 states, because waiting, wonder, leaving and fleeing each have a short
  // name besides the one ending in Guest. The keys are written out here and not taken from the
  // prototypes, so renaming a state means changing its row as well.
  static const Entry keys[] = {
      {u"working", &chrStateWorkingPrototype},
      {u"workingSick", &chrStateWorkingSickPrototype},
      {u"break", &chrStateBreakPrototype},
      {u"discover", &chrStateDiscoverPrototype},
      {u"carried", &chrStateCarriedPrototype},
      {u"sleeping", &chrStateSleepPrototype},
      {u"stuckForever", &chrStateStuckForeverPrototype},
      {u"restInBed", &chrStateEmployeeRestInBedPrototype},
      {u"gamble", &chrStateGamblingPrototype},
      {u"fired", &chrStateFiredPrototype},
      {u"waitingGuest", &chrStateGuestWaitingPrototype},
      {u"waiting", &chrStateGuestWaitingPrototype},
      {u"wonderGuest", &chrStateGuestWonderPrototype},
      {u"wonder", &chrStateGuestWonderPrototype},
      {u"playingGuest", &chrStateGuestPlayingPrototype},
      {u"smokingGuest", &chrStateGuestSmokingPrototype},
      {u"leavingGuest", &chrStateGuestLeavingPrototype},
      {u"leaving", &chrStateGuestLeavingPrototype},
      {u"fleeingGuest", &chrStateGuestFleeingPrototype},
      {u"fleeing", &chrStateGuestFleeingPrototype},
      {u"eatingGuest", &chrStateEatingPrototype},
      {u"escorting", &chrStateEscortingPrototype},
      {u"escorted", &chrStateEscortedPrototype},
      {u"sleepingGuest", &chrStateGuestSleepingPrototype},
      {u"fightingGuest", &chrStateGuestFightingPrototype},
      {u"tavernFire", &chrStateTavernFirePrototype},
      {u"dead", &chrStateDeadPrototype},
      {u"gambleGuest", &chrStateGuestGamblingPrototype},
      {u"passedOut", &chrStatePassedOutPrototype},
      {u"rent", &chrStateGuestRentPrototype},
      {u"performance", &chrStateGuestPerformancePrototype},
      {u"wedding", &chrStateGuestWeddingPrototype},
      {u"guestChatting", &chrStateGuestChattingPrototype},
      {u"love", &chrStateGuestLovePrototype},
  };
  Map<String, const CharacterStateBase *> &map = CharacterStateRegistry::entries();
  // Each key's slot is created if needed and then assigned, so if a key were listed twice the
  // later row would win.
  for (const Entry &e : keys) *map.getOrCreate(String(e.key)) = e.prototype;
  return true;
}();
}  // namespace
