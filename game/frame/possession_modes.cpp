// The tavern through the eyes of one character, and the two world modes no switch reaches: the
// chooser, which only looks, and the god view, which only runs the world.
#include "engine/graphics/renderer/camera.h"
#include "game/editor/editor_windows.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/gui/interaction_ring.h"

using namespace Ko;

namespace {
// Whether the character is still one of the tavern's; only live elements are looked at, so a
// character that has gone is never touched.
Bool InWorkers(const Character *character) {
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (static_cast<const Character *>(&Workers[i]) == character) return true;
  return false;
}
Bool InGuests(const Character *character) {
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (static_cast<const Character *>(&Guests[i]) == character) return true;
  return false;
}
}  // namespace

Character *Mode_possesion::character() const {
  Character *c = possessed.pointer();
  if (!c || !(InWorkers(c) || InGuests(c))) return nullptr;
  return possessed.get();
}

void Mode_possesion::enter() {
  unfreezeCharacters();
  modeId = ModeId::Possession;
  hideGameWindows();
  updateObjectReachability();
}

void Mode_possesion::leave() {
  for (const Char *name : {u"GUI_TavernSummary", u"GUI_Warehouse", u"GUI_InnMenu", u"GUI_Recipes", u"GUI_ServiceMenu",
                           u"GUI_SleepRoom", u"GUI_Gambling", u"GUI_SelectRecipe", u"GUI_JournalQuests",
                           u"GUI_JournalInnkeeper", u"GUI_JournalGuide"})
    hideWindowByName(name);
}

void Mode_possesion::update() {
  // A possessed character the world has removed ends the possession.
  if (possessed.pointer() && !character()) {
    possessed.clear();
    setMode(ModeId::Play);
    return;
  }
  updatePresentation();
  interactionRing.update();
  cycleViewPreset();
  headCamera();
  hoverPick(mouseOver, HoverRule::Possession, nullptr);
  leftClickPick(false);
  rightClickPick();
  worldTick();
}

void Mode_possesion::headCamera() {
  Character *c = character();
  if (!c) return;
  const OrientP *slot = c->skeleton.getSlot("Head");
  if (!slot) return;
  Vec forward = c->matrix().z;
  Camera head;
  head.setFromAt(VecD(slot->pos), (slot->dir + forward) * 0.5f, Vec(0, 1, 0));
  head.set();
}

void Mode_possesion::draw() { drawWorldModeOverlays(false); }

void Mode_choose::enter() {
  unfreezeCharacters();
  modeId = ModeId::Play;
  updateObjectReachability();
}

void Mode_choose::update() {
  interactionRing.update();
  cycleViewPreset();
  updateCamera();
  hoverPick(mouseOver, HoverRule::Choose, nullptr);
}

void Mode_choose::draw() { drawWorldModeOverlays(false); }

void Mode_god::enter() { unfreezeCharacters(); }

void Mode_god::update() {
  updateCamera();
  worldTick();
}
