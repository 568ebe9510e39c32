/*
 * Finds what lies under the mouse in the world and acts on it, and draws the overlays that the
 * world modes share. Hovering, left clicks and right clicks all go through pickRay, each with its
 * own group mask, and then use OwnerAs to learn what kind of object the hit belongs to. Clicks are
 * taken only while no GUI object but the desktop is under the mouse; hoverPick makes no such test,
 * so its caller decides when to run it.
 */
#include "game/frame/world_modes.h"

#include <algorithm>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/gui.h"
#include "engine/world/game_obj.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/frame/world_lists.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/script/scripted_event.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Bool ShiftHeld() { return Keyboard.b(KEY_LSHIFT) || Keyboard.b(KEY_RSHIFT); }

// Null for a hit without an owner as well as for an owner of another type, so callers can try one
// type after another.
template <typename T> T *OwnerAs(const PhysHit &hit) { return hit.obj ? dynamic_cast<T *>(hit.obj) : nullptr; }


}  // namespace

Bool isGuest(Character &character) {
  return asGuest(&character) != nullptr;
}

Bool guiFreeUnderMouse() {
  return !GUI.litObject || GUI.litObject == static_cast<GuiObj *>(GUI.desktop);
}

Bool pickRay(UInt groups, PhysHit &hit) {
  VecD from;
  Vec dir;
  ScreenToPosDir(Mouse.position, from, dir);
  return Physics.ray(Vec(from), dir * D.viewActive.range, &hit, groups);
}

void hoverPick(MouseOver &record, HoverRule rule, Vec *worldPos) {
  PhysHit hit;
  if (!pickRay(HoverGroups, hit)) return;
  if (worldPos) *worldPos = hit.pos;
  // With Choose, a wall or floor tile changes only the kind, and the key of an earlier hover stays
  // in the record.
  Bool keyOfParts = rule != HoverRule::Choose;
  if (GameObject *o = OwnerAs<GameObject>(hit)) {
    record.mouseOverType = u"object";
    record.mouseOverKey = o->name();
  }
  if (Wall *w = OwnerAs<Wall>(hit)) {
    record.mouseOverType = u"wall";
    if (keyOfParts) record.mouseOverKey = w->pos().asText();
  }
  if (FloorTile *t = OwnerAs<FloorTile>(hit)) {
    record.mouseOverType = u"floor";
    if (keyOfParts) record.mouseOverKey = static_cast<const TulObject *>(t)->pos().asText();
  }
  if (Worker *w = OwnerAs<Worker>(hit)) {
    record.mouseOverType = u"worker";
    record.mouseOverKey = w->key;
  }
  if (Character *c = OwnerAs<Character>(hit); c && isGuest(*c)) {
    record.mouseOverType = u"guest";
    // A guest whose resident is gone or stale counts as one without.
    Resident *r = checkPointer(asGuest(c)->validResident());
    if (r) record.mouseOverKey = r->name;
  }
  // These tests are not exclusive and the later one wins, so a static hit has the last word on the
  // kind. Its x and z decide between terrain and outside; the height plays no part.
  if (hit.group == GROUP_STATIC) {
    record.mouseOverType = tavernState.isInsideBounds(hit.pos.x, hit.pos.z) ? u"terrain" : u"outside";
    if (rule == HoverRule::Play) record.mouseOverKey = String();
  }
}

Bool leftClickPick(Bool bark, ObjRef<Character> *picked) {
  if (!Mouse.bp(MOUSE_LEFT) || !guiFreeUnderMouse()) return false;
  PhysHit hit;
  if (!pickRay(LeftClickGroups, hit)) return false;
  TulObject *object = OwnerAs<TulObject>(hit);
  // A hit that belongs to no TulObject returns before the mouse is eaten, so the push is left for
  // other code.
  if (!object) return false;
  Character *person = OwnerAs<Character>(hit);
  // A character who is neither worker nor guest does not bark and is not reported in picked, but
  // the click still runs its event or opens its ring.
  if (person && !asWorker(person) && !isGuest(*person)) person = nullptr;
  if (person && picked) picked->set(person);
  // An event takes the place of the ring. The bark comes before the event, so the person's pointer
  // is not used once the event has run.
  if (object->hasEvent) {
    if (bark && person) person->bark();
    EventManager::runFirst(*object);
  } else {
    interactionRing.open(object, Mouse.position);
    if (bark && person) person->bark();
  }
  // Eaten only after a successful pick, so that code running later does not treat the same push as
  // its own.
  Mouse.eat();
  return true;
}

void rightClickPick() {
  // The time is measured from the last push: a release after 0.15 seconds counts, one after 0.2
  // seconds or more does not.
  if (!Mouse.br(MOUSE_RIGHT) || Time.appTime() - Mouse.lastPushTime >= RightClickTime || !guiFreeUnderMouse()) return;
  PhysHit hit;
  if (!pickRay(RightClickGroups, hit)) return;
  if (GameObject *o = OwnerAs<GameObject>(hit)) {
    showObjectWindowFor(*o);
  } else if (FloorTile *t = OwnerAs<FloorTile>(hit)) {
    // A floor tile stands for the room it belongs to.
    openRoomWindowOf(t->room);
  } else if (Worker *w = OwnerAs<Worker>(hit)) {
    showWorkerCardFor(*w);
  } else if (Character *c = OwnerAs<Character>(hit); c && isGuest(*c)) {
    showGuestCardFor(*c);
  }
}

void updateObjectReachability() {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].updateReachable();
}

void drawWorkerHeadIcons() {
  WorldLists::each(Workers, [](Character &c) { c.drawHeadIcon(); });
}

void drawWorldModeOverlays(Bool virtualTargets) {
  for (Int i = Guests.count() - 1; i >= 0; --i) Guests[i].drawScreenOverlay();
  WorldLists::each(Workers, [](Character &c) { c.drawScreenOverlay(); });
  const ViewPreset &preset = currentViewPreset();
  if (preset.roomOverlays) drawRoomIcons();
  if (preset.workerIcons) drawWorkerHeadIcons();
  {
    // The nearest last, so on top.
    Memc<GameObject *> order;
    for (Int i = 0; i < GameObjects.count(); ++i) order.add(&GameObjects[i]);
    Vec eye(CamMatrix.pos);
    // Only the order matters, so Dist2 is compared as it is. Objects 3, 9 and 5 units away are
    // drawn as 9, 5, 3. The stable sort keeps equally distant objects in list order, so their
    // icons do not swap places between frames.
    std::stable_sort(order.data(), order.data() + order.count(), [&](GameObject *a, GameObject *b) {
      return Dist2(a->pos(), eye) > Dist2(b->pos(), eye);
    });
    Bool shift = ShiftHeld();
    for (Int i = 0; i < order.count(); ++i) order[i]->drawStatusIcons(shift);
  }
  // The "::" is needed because the parameter hides the global of the same name.
  if (virtualTargets) ::virtualTargets.draw();
  interactionRing.draw();
}
