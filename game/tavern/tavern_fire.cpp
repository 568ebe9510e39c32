// The fire emergency: forcing workers into the fire state, guests out, firefighters to the
// burning objects, the search for water, the end and the record.
#include "game/tavern/tavern_fire.h"

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/fighting_module.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/game_lookups.h"
#include "game/objects/game_object.h"
#include "game/base/part_assets.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::Put;

namespace {
const Char *const FireState = u"tavernFire";

Flt Now() { return Flt(gameClock.timeUnits); }

Memc<GameObject *> Burning() { return findObjectsWithVariable(String(u"OnFire"), 0, true); }

template <typename F> void ForEachWorker(F f) {
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (i < Workers.count()) f(Workers[i]);
}

Bool InFireState(const Character &c) { return Equal(c.ai.state.currentKey, FireState, true); }

Bool Defending(Character &c) {
  FightingModule *m = c.fightingModule();
  return m && m->isDefending();
}

void StopFighting(Character &c) {
  if (FightingModule *m = c.fightingModule()) m->stopFight();
}

// Fighting stopped, the walk, the actions (their slots not run) and the used places dropped, then
// the fire state.
void ForceIntoFire(Worker &w) {
  StopFighting(w);
  w.stopMove();
  w.ai.actions.clear();
  w.releaseTargets(true);
  w.ai.state.switchTo(String(FireState), false);
}

void MakeGuestsFlee() {
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    if (g.ai.actions.count()) g.ai.actions[0].interrupt();
    if (Defending(g) || Equal(g.ai.state.currentKey, u"fleeingGuest", true) || g.hidden) continue;
    g.ai.state.switchTo(String(u"fleeingGuest"), false);
  }
}
}  // namespace

void TavernFireController::start() {
  if (active) return;
  active = 1;
  startTime = Now();
  ForEachWorker(ForceIntoFire);
  MakeGuestsFlee();
}

void TavernFireController::update() {
  if (!active) return;
  const Flt now = Now();
  if (now - lastFleePass > fleeInterval) {
    lastFleePass = now;
    MakeGuestsFlee();
    ForEachWorker([](Worker &w) {
      if (InFireState(w))
        StopFighting(w);
      else
        ForceIntoFire(w);
    });
  }
  if (noWater && now - lastWaterCheck > waterInterval) {
    lastWaterCheck = now;
    // Water anywhere ends the flight; the firefighters' own searches find the way to it.
    if (waterStored()) noWater = 0;
  }
}

void TavernFireController::checkEnd() {
  if (Burning().count()) return;
  active = 0;
  ForEachWorker([](Worker &w) {
    CharacterState &state = w.ai.state;
    // The fire state's finish names the worker's default again, so it runs before the switch.
    if (state.current) state.current->finish(state);
    state.switchToDefault(true);
  });
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    if (Defending(g) || g.hidden) continue;
    if (Action *top = g.ai.topAction()) {
      top->fail(String(u"Fire has been extinguished"));
      g.stopMove();
    }
    g.ai.state.switchTo(String(g.rentedRoom != -1 ? u"rent" : u"wonderGuest"), false);
  }
}

Bool TavernFireController::isFirefighter(const Character &character) const {
  for (Int i = 0; i < firefighters.count(); ++i)
    if (firefighters[i] == &character) return true;
  return false;
}

void TavernFireController::assignFirefighter(Character &character) {
  Memc<GameObject *> burning = Burning();
  if (!burning.count()) return;
  for (Int i = burning.count() - 1; i > 0; --i) std::swap(burning[i], burning[Int(Random(UInt(i + 1)))]);
  // Listed before the start: a start that finds no water at all sends the worker off at once,
  // which takes it off the list again.
  firefighters.add(&character);
  if (const ActionBase *kind = findAction(String(u"extinguish"))) {
    Action &action = character.ai.pushAction();
    action.setup(*kind, character);
    action.setTarget(burning[0]);
    action.start(true);
  }
}

void TavernFireController::removeFirefighter(Character &character) {
  for (Int i = firefighters.count() - 1; i >= 0; --i)
    if (firefighters[i] == &character) firefighters.remove(i);
}

void TavernFireController::firefighterOutOfWater(Character &character) {
  character.flee();
  removeFirefighter(character);
  const Bool already = noWater;
  noWater = 1;
  lastWaterCheck = already && gameClock.totalHours != 0 ? 1.0f : 0.0f;
}

void TavernFireController::reset() {
  firefighters.clear();
  startTime = lastFleePass = lastWaterCheck = waterInterval = 0;
  active = noWater = 0;
}

Bool TavernFireController::save(File &f) const {
  Put(f, Int(1));
  Put(f, startTime);
  Put(f, lastFleePass);
  Put(f, active);
  Put(f, noWater);
  Put(f, lastWaterCheck);
  f.putStr(tag);
  return f.ok;
}

Bool TavernFireController::load(File &f) {
  Int version = 0;
  Get(f, version);
  Flt start = 0, flee = 0, water = 0;
  Byte on = 0, dry = 0;
  const Bool known = f.ok && version == 1;
  if (known) {
    Get(f, start);
    Get(f, flee);
    Get(f, on);
    Get(f, dry);
    Get(f, water);
  }
  if (!ReadEndTag(f, tag())) return false;
  if (!known) return true;
  startTime = start;
  lastFleePass = flee;
  active = on;
  noWater = dry;
  lastWaterCheck = water;
  firefighters.clear();
  if (active)
    ForEachWorker([](Worker &w) {
      StopFighting(w);
      if (!InFireState(w)) ForceIntoFire(w);
    });
  return true;
}
