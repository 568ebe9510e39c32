/*
 * Holds one prototype for each row of the action table and finds it by registry key, saved name or
 * class name. Each row starts with a placeholder that only logs and fails; registering a built
 * kind puts that kind's address in the row instead. Building the registry restores the settings
 * from the table, lets all kinds register and only then fills the two lookup maps from the rows.
 * Lookups through the maps therefore find nothing until a build has run, while lookups by class
 * name work on the rows directly.
 */
#include "game/ai/actions/action_registry.h"

#include <cstring>

#include "game/ai/action.h"
#include "game/characters/character.h"

#include "game/ai/actions/body_actions.h"
#include "game/ai/actions/crime_actions.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/actions/furniture_actions.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/actions/idle_actions.h"
#include "game/ai/actions/office_actions.h"
#include "game/ai/actions/performance_actions.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/actions/guest_service_actions.h"
#include "game/ai/actions/rest_actions.h"
#include "game/ai/actions/service_actions.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/ai/actions/guard_actions.h"
#include "game/ai/actions/pass_out_actions.h"
#include "game/ai/actions/jump_actions.h"
#include "game/ai/actions/symptom_actions.h"
#include "game/ai/actions/hostile_actions.h"
#include "game/ai/actions/production_actions.h"
#include "game/ai/actions/guest_book_actions.h"
#include "game/ai/actions/theft_actions.h"
#include "game/ai/actions/small_actions.h"
#include "game/ai/actions/explore_actions.h"
#include "game/ai/actions/bard_actions.h"
#include "game/ai/actions/tenant_actions.h"
#include "game/ai/actions/hostess_actions.h"
#include "game/ai/actions/travel_actions.h"

using namespace Ko;

// The values are borrowed pointers to prototypes, so clearing or freeing the map destroys no kind.
Map<String, const ActionBase *> actionRegistry;

namespace {
// Saved names to prototypes: every prototype's, the first of a name winning.
Map<String, const ActionBase *> savedNames;

// The kinds saved under their class name: their own key is empty or names another kind, which
// a load would take in their place. The quick put-down keeps "putDown" and comes back as the
// plain put-down, which is what it does.
const char *const SavedByClass[] = {
    "Action_Pray",          "Action_RecipeDiscover",  "Action_Upgrade",
    "Action_UseDesk",       "ActionGeust_FindWorker", "ActionScript",
    "Action_AnimalTakeCare", "Action_LadyMassage",    "Action_StealFromGuest",
    "Action_TakeCureForSickness",
};

Bool SavesClassName(const char *class_name) {
  for (const char *name : SavedByClass)
    if (!std::strcmp(name, class_name)) return true;
  return false;
}

// Copies a row's settings over whatever the prototype held, so values a kind sets itself for these
// fields are lost. Experience and value are not in the table and stay as the kind has them.
void ApplyRow(ActionBase &proto, const ActionRow &row) {
  proto.key = row.key;
  proto.savedName = SavesClassName(row.className) ? String(String8(row.className)) : String(row.key);
  proto.walksToTarget = row.walksToTarget;
  proto.duration = row.duration;
  proto.icon = row.icon;
  proto.toolName = row.toolName;
  proto.retryLimit = row.retryLimit;
  // Each flag bit becomes a plain 0 or 1. Flags of 5 (1 + 4) set keepsTargets and
  // runsWhileInactive and clear the other three.
  proto.keepsTargets = (row.flags & ActionRow::F_keepsTargets) != 0;
  proto.runsWhileDown = (row.flags & ActionRow::F_runsWhileDown) != 0;
  proto.runsWhileInactive = (row.flags & ActionRow::F_runsWhileInactive) != 0;
  proto.dropsCarried = (row.flags & ActionRow::F_dropsCarried) != 0;
  proto.noStuckPass = (row.flags & ActionRow::F_noStuckPass) != 0;
}

// Built on first use, so kinds may register from their own initialisers in any order.
struct Prototypes {
  UnbuiltAction unbuilt[ActionPrototypeCount];
  // Points at the row's placeholder or at the built kind that took its place, and is never null.
  ActionBase *rows[ActionPrototypeCount];

  Prototypes() {
    for (Int i = 0; i < ActionPrototypeCount; ++i) {
      unbuilt[i].className = ActionTable[i].className;
      ApplyRow(unbuilt[i], ActionTable[i]);
      rows[i] = &unbuilt[i];
    }
  }
};

Prototypes &AllPrototypes() {
  // Constructed once and never moved, so pointers to placeholders stay valid between builds.
  static Prototypes prototypes;
  return prototypes;
}

// Compares class names exactly, letter case included. A null or unknown name gives -1, which
// callers must test before indexing the rows.
Int RowOfClass(const char *class_name) {
  if (!class_name) return -1;
  for (Int i = 0; i < ActionPrototypeCount; ++i)
    if (!std::strcmp(ActionTable[i].className, class_name)) return i;
  return -1;
}

// The row whose registry keys hold the key (exact text, as the table writes it).
Int RowOfRegistryKey(const Char *key) {
  // The first row holding the key in either of its two columns wins, so table order decides
  // between rows that share a key.
  for (Int i = 0; i < ActionPrototypeCount; ++i) {
    const ActionRow &row = ActionTable[i];
    if ((row.registry1 && Equal(String(row.registry1), key, true)) ||
        (row.registry2 && Equal(String(row.registry2), key, true)))
      return i;
  }
  return -1;
}
}  // namespace

// The row must lie between 0 and ActionPrototypeCount - 1; it is used as an index without a test.
const ActionBase &actionPrototype(Int row) { return *AllPrototypes().rows[row]; }

const ActionBase *findActionClass(const char *class_name) {
  Int row = RowOfClass(class_name);
  return row < 0 ? nullptr : AllPrototypes().rows[row];
}

// Only the address of the kind is stored, so the object must outlive every use of the registry. An
// unknown class name changes nothing, and a second registration for the same class replaces the
// first.
void registerActionKind(const char *class_name, ActionBase &kind) {
  Int row = RowOfClass(class_name);
  if (row < 0) return;
  ApplyRow(kind, ActionTable[row]);
  AllPrototypes().rows[row] = &kind;
}

void buildActionRegistry() {
  // A release freed every prototype's texts: a build after it gives them back, built kinds and
  // placeholders alike, whoever registered them.
  Prototypes &all = AllPrototypes();
  for (Int i = 0; i < ActionPrototypeCount; ++i) {
    ApplyRow(all.unbuilt[i], ActionTable[i]);
    // A row without a built kind points at the placeholder refreshed just above, so only a
    // replaced row needs this second call.
    if (all.rows[i] != &all.unbuilt[i]) ApplyRow(*all.rows[i], ActionTable[i]);
  }
  // Registration has to finish before the maps are filled, because they copy the row pointers: a
  // kind registered later would be found by class name while the maps still gave the earlier
  // prototype.
  registerDeviceActionKinds();
  registerIdleActionKinds();
  registerOfficeActionKinds();
  registerLeaveActionKinds();
  registerSeatSearchActionKinds();
  registerGuestOrderActionKinds();
  registerCounterActionKinds();
  registerBodyActionKinds();
  registerRestActionKinds();
  registerSleepActionKinds();
  registerCrimeActionKinds();
  registerFurnitureActionKinds();
  registerPerformanceActionKinds();
  registerGoodsActionKinds();
  registerGardenActionKinds();
  registerCleaningActionKinds();
  registerHammerActionKinds();
  registerServiceActionKinds();
  registerCookingActionKinds();
  registerGuestSleepActionKinds();
  registerGuestServiceActionKinds();
  registerGuestLeisureActionKinds();
  registerGuardActionKinds();
  registerPassOutActionKinds();
  registerJumpActionKinds();
  registerSymptomActionKinds();
  registerHostileActionKinds();
  registerProductionActionKinds();
  registerGuestBookActionKinds();
  registerTheftActionKinds();
  registerSmallActionKinds();
  registerExploreActionKinds();
  registerBardActionKinds();
  registerTenantActionKinds();
  registerHostessActionKinds();
  registerTravelActionKinds();
  actionRegistry.clear();
  for (const Char *key : ActionRegistryKeys) {
    Int row = RowOfRegistryKey(key);
    // A listed key that no row carries is left out, and looking it up gives null.
    if (row >= 0) *actionRegistry.getOrCreate(String(key)) = AllPrototypes().rows[row];
  }
  // The empty key leads to the kind that does nothing, so a lookup with an empty text yields a
  // usable kind instead of null.
  if (const ActionBase *nothing = findActionClass("Action_DoNothing")) *actionRegistry.getOrCreate(String()) = nothing;
  savedNames.clear();
  for (Int i = 0; i < ActionPrototypeCount; ++i) {
    const ActionBase *proto = AllPrototypes().rows[i];
    // Rows are taken in table order, so when two kinds share a saved name the earlier row keeps
    // it; kinds without a saved name cannot be found through this map.
    if (!proto->savedName.is() || savedNames.find(proto->savedName)) continue;
    *savedNames.getOrCreate(proto->savedName) = proto;
  }
}

void releaseActionRegistry() {
  actionRegistry.freeAll();
  savedNames.freeAll();
  // The placeholders a built kind replaced hold their texts too.
  auto release = [](ActionBase &proto) {
    proto.key.free();
    proto.toolName.free();
    proto.savedName.free();
  };
  // The rows reach the built kinds and the placeholders still in use; the loop after it covers all
  // placeholders, including the replaced ones that no row points to any more.
  for (ActionBase *proto : AllPrototypes().rows) release(*proto);
  for (UnbuiltAction &proto : AllPrototypes().unbuilt) release(proto);
}

const ActionBase *findAction(const String &key) {
  const ActionBase *const *found = actionRegistry.find(key);
  return found ? *found : nullptr;
}

const ActionBase *findSavedAction(const String &name) {
  // The saved names go first because a name may also be a registry key of another kind, and the
  // loaded action must return to the kind that saved it.
  if (const ActionBase *const *own = savedNames.find(name)) return *own;
  return findAction(name);
}

Bool startAction(Character &owner, const String &key, TulObject *target) {
  const ActionBase *kind = findAction(key);
  if (!kind) kind = findSavedAction(key);
  // This last lookup takes the class name in its exact letter case. All three lookups come before
  // the push, so an unknown name leaves the owner's list untouched.
  if (!kind) kind = findActionClass(String8(key)());
  if (!kind) return false;
  Action &action = owner.ai.pushAction();
  action.setup(*kind, owner);
  // The target is set after setup and before start, so it is in place when the kind begins; a null
  // target is passed on as it is.
  action.setTarget(target);
  return action.start(true);
}
