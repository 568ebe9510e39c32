// The decorate mode: buying furniture from the catalogue and placing it, picking placed objects
// up to move or turn them, and selling them. The clock stands and the characters are frozen
// while it is current.
#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/text_style.h"
#include "engine/sound/sound_record.h"
#include "game/editor/editor_windows.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/base/world_mouse.h"
#include "game/objects/building.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_base.h"
#include "game/objects/overlap.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// Angles are in radians: 45 degrees and 90 degrees. Eight snapped key presses or wheel steps bring
// a piece round to where it began.
constexpr Flt EighthTurn = 0.7853982f, QuarterTurn = 1.5707964f;
constexpr Flt FreeTurnSpeed = 4;  // radians a second
constexpr Byte KeyLeft = 37, KeyRight = 39, KeyDelete = 46, KeyQ = 'Q', KeyE = 'E';
// White, red and yellow. Red marks a piece that cannot stand where it is, and also the piece under
// the mouse while selling.
const VecB4 Allowed(255, 255, 255, 255), Refused(255, 0, 0, 255), Carrier(255, 255, 0, 255);

// The storey in view sets the height of all placing: its floor lies at 2 units per storey, so on
// storey 1 nothing is put lower than 2.
Int Storey() { return tavernState.viewedStorey; }

// The caller chooses the test: b, true while a key is down, for smooth turning, or bp, true on the
// press, for single steps.
Bool LeftKeys(Bool (KeyboardClass::*test)(Byte) const) { return (Keyboard.*test)(KeyQ) || (Keyboard.*test)(KeyLeft); }
Bool RightKeys(Bool (KeyboardClass::*test)(Byte) const) { return (Keyboard.*test)(KeyE) || (Keyboard.*test)(KeyRight); }

// What the placing ray may land on. Group 2 holds the pieces already placed, so a piece with onObj
// set can stand on top of another one.
UInt PlacementGroups(const GameObject &object) {
  return GroupMask(5) | GroupMask(31) | (object.onObj ? GroupMask(2) : 0);
}

// Half units, halves away from zero.
Flt ToHalf(Flt v) { return Flt(roundToInt(v * 2)) / 2; }

// The object's box with its matrix: the mesh's when it has one, else its body's.
Bool BackFacePoint(const GameObject &object, Vec &point) {
  Box local;
  Matrix m = object.actor.matrix();
  const Mesh *mesh = MeshOf(object.mesh);
  // The mesh's box takes no account of the object's scale, so it is enlarged here before the
  // actor's matrix carries it into the world. A scale of zero or less counts as 1.
  if (mesh && MeshAssetServices.box && MeshAssetServices.box(*mesh, local)) {
    Flt s = object.scale > 0 ? object.scale : 1;
    local = Box(local.min * s, local.max * s);
  } else {
    OBox body;
    if (!object.ownBox(body)) return false;
    local = body.box;
    m = body.matrix;
  }
  // The middle of the face with the lowest local z, which is the side that canPlace wants against
  // a wall.
  point = Vec((local.min.x + local.max.x) / 2, (local.min.y + local.max.y) / 2, local.min.z) * m;
  return true;
}

// The first other game object the object's box overlaps: a rug meets only rugs, anything else
// every object, rugs included.
GameObject *Overlapping(GameObject &object) {
  OBox box;
  // A piece without a box overlaps nothing as far as this test goes.
  if (!object.ownBox(box)) return nullptr;
  DetectObjectCuts cuts;
  cuts.skipRugs = 0;
  // The piece lies inside its own box, so without this it could be found as its own obstacle.
  cuts.ignored = &object;
  if (object.inGroup(u"rugs")) cuts.group = u"rugs";
  Physics.cuts(box, cuts, MaskAll);
  return cuts.found ? cuts.hitObj : nullptr;
}

// The moved object's chairs: their matrices as they are now.
void StoreAttached(GameObject &object, Memc<Matrix> &into) {
  // An empty chair slot gets an identity matrix, so that entry i stays the one for linked chair i
  // when the matrices are put back.
  into.clear();
  for (Int i = 0; i < object.linkedChairs.count(); ++i)
    into.add(object.linkedChairs[i] ? object.linkedChairs[i]->matrix() : Matrix(1.0f));
}

void HideWindow(const Char *name) {
  hideWindowByName(name);
}

// Reasons 1 to 5 have a text, the number being joined to the key: reason 3 shows gui.sell3. Any
// other number shows nothing.
void FloatSaleRefusal(Int reason) {
  if (reason < 1 || reason > 5) return;
  floatKeyAtMouse((String(u"gui.sell") + reason)());
}

// Turns the matrix about the vertical axis through the point.
Matrix TurnedAbout(Matrix m, const Vec &centre, Flt angle) {
  // The point is moved to the origin for the turn and back afterwards, so the distance to it is
  // kept: a chair one unit from its table's centre is still one unit away.
  m.pos -= centre;
  m.rotateY(angle);
  m.pos += centre;
  return m;
}


// A piece put down with its front to a wall, its use point in another room than itself, could not
// be used at all: it turns, half a turn first (on the spot it was allowed to take), then a quarter
// either way where that keeps it clear of the walls, until its use point lies in its own room.
// Pieces outside the rooms, or with no use point of their own, stay as they are.
void FaceIntoItsRoom(GameObject &object) {
  const Int room = roomIdUnder(object.actor.pos());
  // A use point within 0.01 of the piece's own position counts as having none.
  if (room < 0 || Dist(object.targetPos(), object.actor.pos()) < 0.01f) return;
  if (roomIdUnder(object.targetPos()) == room) return;
  const Matrix put = object.matrix();
  const Vec centre = object.actor.pos();
  // Each try starts from the matrix the piece was put down with, so the turns do not add up. The
  // wall check is skipped for the half turn alone, the one angle here above a quarter.
  for (const Flt turn : {2 * QuarterTurn, QuarterTurn, -QuarterTurn}) {
    object.matrix(TurnedAbout(put, centre, turn));
    if (roomIdUnder(object.targetPos()) == room && (turn > QuarterTurn || !object.findOverlap(GroupMask(4)))) return;
  }
  // No turn brought the use point into the room, so the piece keeps the direction the player gave
  // it.
  object.matrix(put);
}
}  // namespace

namespace {
// Kept out of the mode's record, so that its header needs no complete object.
Memx<GameObject> templateHolder{1};
}  // namespace

// One object serves as the piece in hand for every catalogue entry. It is made on the first call,
// and again on the first call after releaseTemplate.
GameObject &Mode_decorate::templateObject() {
  if (!templateHolder.count()) templateHolder.New();
  return templateHolder[0];
}

// References got from templateObject before this call must not be used after it.
void Mode_decorate::releaseTemplate() { templateHolder.freeAll(); }

// Loads the entry's object into the piece in hand. When the object cannot be had it returns null
// before touching the price or the piece, so both stay as they were.
GameObject *Mode_decorate::hold(const ObjectBase &entry) {
  CacheRef<Object> object(entry.objectId);
  if (!object) {
    WriteLogLine(String(u"The furniture \"") + entry.key + u"\" has no object to hold");
    return nullptr;
  }
  price = entry.price;
  GameObject &held = templateObject();
  // The piece is reused from one entry to the next, so the slots of the last entry have to go
  // before the new one is set up.
  held.clearSlotLists();
  held.create(*object);
  held.objectAsset = object;
  // Group 3 is left out of the hover ray and of the placing ray, so the cursor finds the ground or
  // the furniture behind the piece and not the piece itself.
  held.actor.collision(false).group(3);
  held.setupFromTemplate(*object);
  held.setKey(entry.key);
  return &held;
}

// Makes a real game object from the piece in hand: same asset, turn, scale and mesh variation, but
// at the given place and on the storey in view.
GameObject &Mode_decorate::newFromTemplate(GameObject &held, const Vec &at) {
  Matrix m = held.matrix();
  // The scale goes into the turning part of the matrix alone. The position is overwritten on the
  // next line, so where the piece in hand floats does not matter.
  static_cast<Matrix3 &>(m).scale(held.scale > 0 ? held.scale : 1);
  m.pos = at;
  Object o;
  o.setBase(held.objectAsset.get());
  o.alignment = 0;
  o.matrix = m;
  GameObject &object = GameObjects.New();
  object.create(o);
  object.meshVariation = held.meshVariation;
  object.floor = Storey();
  object.setupFromTemplate(o);
  // The tasks and group roles are registered for the placed object; hold makes no such calls for
  // the piece in hand.
  object.registerTasks();
  object.registerGroupRoles();
  object.name_ = held.name_;
  return object;
}

// Puts the piece down and records the purchase. It takes no gold: update has already done that, or
// skipped it in free decorating.
GameObject &Mode_decorate::placeHeld(const Vec &at) {
  pathManager.areaPathsDirty = 1;
  GameObject &object = newFromTemplate(templateObject(), at);
  object.purchasePrice = Flt(price);
  object.purchaseDay = gameClock.day;
  object.bought = 1;
  // The shop's entry goes along: its traits, style and the key the catalogue knows it by.
  object.setKey(templateObject().key);
  // The turn comes first, so that the seats are linked and the room worked out from the direction
  // the piece ends up with.
  FaceIntoItsRoom(object);
  object.linkSeats();
  object.updateRoomId();
  return object;
}

// Holding Ctrl suspends the grid without changing the player's setting.
Bool Mode_decorate::snapping() { return userSettings.snapToGrid && !Keyboard.ctrl; }

// The height is left alone. With the grid on, x 1.3 doubles to 2.6, rounds to 3 and becomes 1.5,
// while z -0.8 becomes -1.
Vec Mode_decorate::snapped(const Vec &p) { return snapping() ? Vec(ToHalf(p.x), p.y, ToHalf(p.z)) : p; }

// Tests a piece where it stands now, so callers move it first. Setting ignoreWalls lifts one check
// for this piece alone; its linked chairs are still tested against the walls.
Bool Mode_decorate::canPlace(GameObject &object, Bool ignoreWalls) {
  const TavernState &t = tavernState;
  const Vec pos = object.actor.pos();
  // Land cells are 2 units wide and counted from the land's lowest corner. With minX at -20, x 3.7
  // goes to 3.5, is cut to 3, and 23 / 2 gives cell 11.
  const Int x = Int(ToHalf(pos.x)), z = Int(ToHalf(pos.z));
  if (!t.landCell(Int((Flt(x) - t.minX) / 2), Int((Flt(z) - t.minZ) / 2))) return false;
  // Above the ground a piece needs a floor tile under it, except one that hangs on a wall.
  if (Storey() > 0 && !object.wallOnly &&
      !FloorTiles.contains(CellKey(CellKey::cellCoordinate(pos.x), 2 * Storey(), CellKey::cellCoordinate(pos.z))))
    return false;
  const Bool inRoom = roomAt(pos) != nullptr;
  // A where of 1 means inside a room and 2 means outside; any other value allows both.
  if ((inRoom && object.where == 2) || (!inRoom && object.where == 1)) return false;
  // A wall piece needs a wall within 0.1 of the middle of its back. Without a box that point
  // cannot be found and the place is refused.
  if (object.wallOnly) {
    Vec back;
    if (!BackFacePoint(object, back) || !findCutAtPoint(back, 0.1f, GroupMask(4))) return false;
  }
  if (Overlapping(object)) return false;
  // One chair that cannot stand refuses the whole set.
  for (Int i = 0; i < object.linkedChairs.count(); ++i)
    if (GameObject *chair = object.linkedChairs[i]; chair && !canPlace(*chair, false)) return false;
  if (!ignoreWalls && object.findOverlap(GroupMask(4))) return false;
  return !object.findOverlap(GroupMask(9));
}

// Linked chairs swing round the moved piece's centre, not their own, so the set keeps its shape.
// The list attachedNow is rebuilt slot by slot to match.
void Mode_decorate::rotateMoving(Flt angle) {
  if (!moving) return;
  const Vec centre = moving->actor.pos();
  moving->matrix(TurnedAbout(moving->matrix(), centre, angle));
  attachedNow.clear();
  for (Int i = 0; i < moving->linkedChairs.count(); ++i) {
    GameObject *chair = moving->linkedChairs[i];
    if (!chair) {
      attachedNow.add(Matrix(1.0f));
      continue;
    }
    chair->matrix(TurnedAbout(chair->matrix(), centre, angle));
    attachedNow.add(chair->matrix());
  }
}

// Does nothing when no piece is being moved, so leave can call it without asking.
void Mode_decorate::cancelMove() {
  if (!moving) return;
  for (Int i = 0; i < moving->linkedChairs.count() && i < attachedStart.count(); ++i)
    if (GameObject *chair = moving->linkedChairs[i]) {
      // Chairs go back to their stored matrices first, up to the number stored at pick-up, and the
      // piece itself follows.
      chair->matrix(attachedStart[i]);
      chair->floor = moveStartFloor;
    }
  moving->matrix(moveStartMatrix);
  moving->floor = moveStartFloor;
  // Picking up had put the piece in group 3. The pick-up ray looks at group 2 alone, so without
  // this the piece could not be picked again.
  moving->actor.group(2);
  moving->updateRoomId();
  moving = nullptr;
  sellMode = false;
}

// The object is gone when this returns, so the caller must not use its reference again.
void Mode_decorate::sell(GameObject &object) {
  // Links are cut on both sides while the object still exists: those to its own chairs, and the
  // one its table holds to it.
  object.unlinkChairs(nullptr);
  if (object.table) object.table->unlinkChairs(&object);
  tavernState.addGold(Int(object.resaleValue()), IncomeKind::Other);
  pathManager.areaPathsDirty = 1;
  object.onRemoved();
  // The mode's own pointers to the object are cleared before it is removed, or the next frame
  // would follow them to nothing.
  if (modeDecorate.moving == &object) modeDecorate.moving = nullptr;
  if (modeDecorate.hovered.pointer() == &object) modeDecorate.hovered.clear();
  GameObjects.removeElement(&object);
}

void Mode_decorate::enter() {
  CacheRef<Material> markerMaterial;
  acquireOptional(markerMaterial, AssetIds::Material::decorate_marker);
  marker.material(markerMaterial.get());
  acquireOptional(arrowObject, AssetIds::Object::decorate_useArrow);
  moveStartFloor = Storey();
  modeId = ModeId::Decorate;
  hideGameWindows();
  showWindowByName(u"GUI_Decorate");
  if (gameWindow(GameWindowId::GUI_Decorate).created) guiDecorate.refresh();
  freezeCharacters();
}

void Mode_decorate::leave() {
  // An object in hand goes back where it was picked up, so that nothing holds it past the mode.
  cancelMove();
  // The count is asked first because templateObject would otherwise create a piece merely to put
  // it out of sight.
  if (templateHolder.count()) templateObject().pos(Vec(0, -100, 0));
  pathRebuildPending = 1;
  setCursor(0);
  HideWindow(u"GUI_Decorate");
  HideWindow(u"GUI_Object");
  // Needed although cancelMove clears the flag too: that method returns early when nothing is
  // being moved.
  sellMode = false;
}

void Mode_decorate::update() {
  updatePresentation();
  cycleViewPreset();
  updateCamera();
  // Delete comes before right and right before left; 1 means none of them is down. A moved piece
  // follows the cursor only at 1, so it stays in place while a key turns it.
  rotateKeys = Keyboard.b(KeyDelete) ? 4 : RightKeys(&KeyboardClass::b) ? 3 : LeftKeys(&KeyboardClass::b) ? 2 : 1;

  PhysHit hit;
  hovered.clear();
  if (mouseRay(AllGroupsBut({3, 6, 12}), hit))
    if (GameObject *object = dynamic_cast<GameObject *>(hit.obj)) hovered.set(object);

  if (sellMode && Keyboard.bp(KEY_ESCAPE)) sellMode = false;

  const Flt step = Flt(Time.step());
  if (moving) {
    // Off the grid the turn follows the time passed: at 4 radians a second, a frame of 0.02 s
    // turns the piece by 0.08.
    if (!snapping()) {
      if (LeftKeys(&KeyboardClass::b)) rotateMoving(-FreeTurnSpeed * step);
      if (RightKeys(&KeyboardClass::b)) rotateMoving(FreeTurnSpeed * step);
      Keyboard.eat(KeyLeft);
      Keyboard.eat(KeyRight);
    } else {
      if (LeftKeys(&KeyboardClass::bp)) rotateMoving(-EighthTurn);
      if (RightKeys(&KeyboardClass::bp)) rotateMoving(EighthTurn);
    }
    // The wheel turns by eighths whether or not the grid snaps.
    if (Mouse.wheelSteps.y) rotateMoving(EighthTurn * Flt(Mouse.wheelSteps.y));
    if (!Keyboard.bp(KeyDelete)) {
      if (Keyboard.bp(KEY_ESCAPE)) {
        cancelMove();
        Keyboard.eat(KEY_ESCAPE);
      } else if (Mouse.br(MOUSE_RIGHT)) {
        cancelMove();
        Mouse.eat();
      }
    } else {
      Int reason = 0;
      // The sale clears moving, so the placing step below is skipped for the piece that no longer
      // exists.
      if (moving->canBeMoved(reason)) sell(*moving);
      else FloatSaleRefusal(reason);
    }
  }

  if (moving && rotateKeys == 1 && mouseRay(PlacementGroups(*moving), hit, grabOffset)) {
    Vec target = snapped(hit.pos);
    // Never lower than the storey's floor, but higher where the ray met something: on storey 1 a
    // hit at 0.4 gives 2 and one at 2.8 stays 2.8.
    target.y = Max(Flt(2 * Storey()), hit.pos.y);
    // Outside the bounds the piece waits at its last position, and a click there does not put it
    // down.
    if (tavernState.isInsideBounds(target.x, target.z)) {
      // Taken before the piece moves, since its chairs are then moved by the same distance.
      const Vec shift = target - moving->actor.pos();
      moving->pos(target);
      moving->updateRoomId();
      moving->floor = Storey();
      attachedNow.clear();
      for (Int i = 0; i < moving->linkedChairs.count(); ++i) {
        GameObject *chair = moving->linkedChairs[i];
        if (!chair) {
          attachedNow.add(Matrix(1.0f));
          continue;
        }
        chair->pos(chair->actor.pos() + shift);
        chair->floor = Storey();
        attachedNow.add(chair->matrix());
      }
      if (Mouse.bp(MOUSE_LEFT)) {
        GameObject &object = *moving;
        object.actor.group(2);
        if (!canPlace(object, false) && !freeDecorate) {
          // A refused drop ends the move and sends the piece and its chairs back to where they
          // were picked up.
          for (Int i = 0; i < object.linkedChairs.count() && i < attachedStart.count(); ++i)
            if (GameObject *chair = object.linkedChairs[i]) {
              chair->matrix(attachedStart[i]);
              chair->floor = moveStartFloor;
            }
          object.matrix(moveStartMatrix);
          object.floor = moveStartFloor;
        } else if (!object.linkedChairs.count()) {
          // Left out for a piece with linked chairs, because this turns the piece alone and would
          // leave them behind.
          FaceIntoItsRoom(object);
        }
        object.updateRoomId();
        if (object.inGroup(u"platforms")) tavernState.stagePosition = object.actor.pos() + Vec(0, 0.11f, 0);
        moving = nullptr;
        // The move has just ended, so without this the same press would reach the pick-up test
        // below and lift the piece again.
        Mouse.eat();
      }
    }
  }

  if (placing) {
    GameObject &held = templateObject();
    // The piece follows the cursor here rather than where it is drawn, so the placement check and
    // the rays of this frame find it where the player sees it, however few frames are drawn.
    PhysHit under;
    if (mouseRay(PlacementGroups(held), under)) {
      Vec at = snapped(under.pos);
      at.y = Max(Flt(2 * Storey()), under.pos.y);
      if (tavernState.isInsideBounds(at.x, at.z)) held.pos(at);
    }
    const Vec centre = held.actor.pos();
    if (!snapping()) {
      if (LeftKeys(&KeyboardClass::b)) held.matrix(TurnedAbout(held.matrix(), centre, FreeTurnSpeed * step));
      if (RightKeys(&KeyboardClass::b)) held.matrix(TurnedAbout(held.matrix(), centre, -FreeTurnSpeed * step));
      Keyboard.eat(KeyLeft);
      Keyboard.eat(KeyRight);
    } else {
      if (LeftKeys(&KeyboardClass::bp)) held.matrix(TurnedAbout(held.matrix(), centre, EighthTurn));
      if (RightKeys(&KeyboardClass::bp)) held.matrix(TurnedAbout(held.matrix(), centre, -EighthTurn));
    }
    if (Mouse.wheelSteps.y) held.matrix(TurnedAbout(held.matrix(), centre, EighthTurn * Flt(Mouse.wheelSteps.y)));
    if (rightClick(0.5f) || Keyboard.bp(KEY_ESCAPE)) {
      HideWindow(u"GUI_Object");
      placing = false;
      // The piece in hand is kept for the next choice and waits 100 units down, out of view.
      held.pos(Vec(0, -100, 0));
      Keyboard.eat(KEY_ESCAPE);
    }
  }

  if (placing && Mouse.br(MOUSE_LEFT) && mouseOverWorld()) {
    GameObject &held = templateObject();
    // The place is found before anything is paid, so a ray that hits nothing costs nothing.
    if ((freeDecorate || canPlace(held, false)) && held.objectAsset.is() && mouseRay(PlacementGroups(held), hit)) {
      // Free decorating skips the payment; otherwise a failed payment leaves the world as it was.
      // The flag placing stays set after a purchase, so further clicks buy more of the same.
      if (!freeDecorate && !tavernState.spendGold(price, CostKind::Furniture)) {
        floatKeyAtMouse(u"basic.notEnoughGold"_tk);
      } else {
        Vec at = snapped(hit.pos);
        at.y = Max(Flt(2 * Storey()), hit.pos.y);
        placeHeld(at);
        floatTextAt(costText(price), at);
        SoundPlay(AssetIds::Sound::building_place, at, 1, 0.45f);
        Challenge::evaluateAll();
      }
    }
  }

  if (!moving && !placing && Mouse.bp(MOUSE_LEFT) && mouseOverWorld() && mouseRay(GroupMask(2), hit)) {
    GameObject *object = dynamic_cast<GameObject *>(hit.obj);
    // The ray may meet an object that is not in the list of game objects, and such a one is
    // neither sold nor moved.
    if (object && GameObjects.validIndex(object) >= 0) {
      if (sellMode) {
        Int reason = 0;
        if (object->canBeMoved(reason)) sell(*object);
        else FloatSaleRefusal(reason);
      } else if ((freeDecorate || object->canBeMovedNow()) && object->floor == Storey()) {
        // The distance from the clicked point to the piece's position is passed to the rays of the
        // move, so that the piece keeps its place relative to the cursor.
        grabOffset = object->actor.pos() - hit.pos;
        pathManager.areaPathsDirty = 1;
        // Out of group 2, the piece no longer stops the ray that places it.
        object->actor.group(3);
        moving = object;
        // Storey, matrix and chair matrices are kept from before the first movement; cancelMove
        // and a refused drop return to them.
        moveStartFloor = object->floor;
        moveStartMatrix = object->matrix();
        StoreAttached(*object, attachedStart);
        attachedNow = attachedStart;
      }
    }
  }
}

// The piece in hand is not among the game objects, so the mode has it drawn itself.
void Mode_decorate::drawPrepare() {
  if (!placing) return;
  templateObject().drawPrepare();
}

void Mode_decorate::drawBlend() {
  auto mark = [&](GameObject &object) {
    const Matrix m = object.matrix();
    const Vec at(m.pos.x, Flt(2 * Storey()), m.pos.z);
    // 2 wide, 0.1 high and 2 long, turned with the object less a quarter turn.
    Matrix box = m;
    // Normalizing takes out the object's scale, so the marker has one size for every piece.
    box.normalize();
    static_cast<Matrix3 &>(box).rotateY(-QuarterTurn);
    // These are half sizes: 0.05 makes the height of 0.1.
    box.x *= 1.0f, box.y *= 0.05f, box.z *= 1.0f;
    box.pos = at;
    marker.matrix = box;
    marker.drawStatic(1);
    if (!object.actionPoints.count() || !arrowObject.is()) return;
    if (Mesh *arrow = MeshOf(arrowObject->mesh)) {
      // The const reference selects the const form of pos, whose result is the point the arrow is
      // aimed at from the piece's centre.
      const Vec use = static_cast<const GameObject &>(object).pos();
      Matrix a;
      a.setPosDir(m.pos, use - m.pos);
      arrow->draw(a);
    }
  };
  if (placing) mark(templateObject());
  if (moving) mark(*moving);
  // Drawn slightly above the ground, so that the two surfaces do not share one plane.
  if (Storey() == 0) drawLandOverlay(tavernState.groundHeight() + 0.02f);
}

void Mode_decorate::drawOutline() {
  auto outline = [](GameObject &object, const VecB4 &colour) { object.drawColouredOutline(colour); };
  if (placing) {
    GameObject &held = templateObject();
    if (canPlace(held, false) || freeDecorate) {
      outline(held, Allowed);
      if (held.table) outline(*held.table, Carrier);
    } else {
      outline(held, Refused);
    }
  }
  if (moving) {
    outline(*moving, canPlace(*moving, false) || freeDecorate ? Allowed : Refused);
    // Each chair is judged by itself, so a red one shows the player which part of the set is in
    // the way.
    for (Int i = 0; i < moving->linkedChairs.count(); ++i)
      if (GameObject *chair = moving->linkedChairs[i])
        outline(*chair, canPlace(*chair, false) || freeDecorate ? Carrier : Refused);
  }
  if (!placing && !moving)
    if (GameObject *object = hovered.get()) outline(*object, sellMode ? Refused : Allowed);
}

void Mode_decorate::draw() {
  if (!sellMode) return;
  GameObject *object = hovered.get();
  if (!object) return;
  TextStyle style;
  const Vec2 at = object->screenPos();
  // The same rounding as in sell, so the amount shown is the amount paid.
  const String text = String(u"Sell for: ") + Int(object->resaleValue());
  style.drawText(at.x, at.y, text());
}
