/*
 * Runs the dice table from the camera's approach to the click that leaves it. diceCamera moves the
 * view each frame and, when its time is up, hands over to the gameplay state and calls
 * diceGame.setUp. From there update walks step from AwaitThrow to Result, with stepTime timing the
 * flights and the pause between them. The faces are rolled at the moment of the throw, and the
 * flight merely shows them. Both halves communicate through gameCameraView, whose position and
 * direction place the balls and the start of each throw.
 */
#include "game/presentation/dice_game.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/base/game_camera.h"
#include "game/base/game_helpers.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/objects/game_object.h"

using namespace Ko;

DiceCameraStates diceCamera;
DiceGame diceGame;

namespace {
// Real seconds: the world stands paused while the dice are played, and a paused game's time
// would hold the camera where it started.
Dbl Now() { return Time.now(); }

void Look(const Vec &from, const Vec &dir) { gameCameraView.setFromAt(VecD(from), dir, Vec(0, 1, 0)).set(); }

constexpr Flt DieHalf = 0.03f, FlightArc = 0.35f, FlightSpin = 12.566371f;  // two turns

String Sum(const Int (&faces)[DiceGame::DicePerThrow]) {
  String s;
  s += faces[0];
  s += u" + ";
  s += faces[1];
  s += u" = ";
  s += faces[0] + faces[1];
  return s;
}
}  // namespace

void DiceModeCameraState::enter(GameObject &t, DiceCameraStates &o) {
  table = &t;
  owner = &o;
  startTime = Now();
}

void DiceModeCameraState_Approach::enter(GameObject &t, DiceCameraStates &o) {
  DiceModeCameraState::enter(t, o);
  startPosition = Vec(gameCameraView.matrix.pos);
  startDirection = gameCameraView.matrix.z;
  // The axes are normalised so that a scaled table doesn't stretch the offsets. For an unrotated
  // table s is (1, 1, 1), so the default scales put the camera at p + (1, 1, -0.1), looking
  // towards p + (-1, 0, 0).
  Matrix m = t.matrix();
  m.x.normalize();
  m.y.normalize();
  m.z.normalize();
  const Vec s = m.x + m.y + m.z, p = m.pos;
  endPosition = p + s * positionScale;
  endDirection = p + s * lookScale - endPosition;
  endDirection.normalize();
}

void DiceModeCameraState_Approach::checkDone() {
  if ((Now() - startTime) / duration >= 1) finish();
}

void DiceModeCameraState_Approach::update() {
  checkDone();
  // Past the end the camera stays where finish put it.
  const Flt c = Min(Flt((Now() - startTime) / duration), 1.0f);
  Look(startPosition + (endPosition - startPosition) * c, startDirection + (endDirection - startDirection) * c);
}

void DiceModeCameraState_Approach::finish() {
  // The view has to be at its end before setUp runs, because setUp reads the eye and direction
  // back from gameCameraView to place the balls.
  Look(endPosition, endDirection);
  if (!owner || !table) return;
  GameObject &t = *table;
  owner->switchTo(owner->gameplay);
  diceGame.setUp(t);
}

void DiceCameraStates::start(GameObject &t) {
  table = &t;
  current = &approach;
  approach.enter(t, *this);
}

void DiceCameraStates::switchTo(DiceModeCameraState &state) {
  current = &state;
  // The new state gets the table remembered by start; before any start there is none and enter is
  // skipped.
  if (table) state.enter(*table, *this);
}

void DiceCameraStates::update() {
  if (current) current->update();
}

void DiceGame::setUp(GameObject &t) {
  dieAsset.clear();
  acquireOptional(dieAsset, AssetIds::Object::dice_die);
  table = &t;
  if (!Physics.created()) Physics.create(u"Bin");
  active = true;
  const Vec eye(gameCameraView.matrix.pos), dir = gameCameraView.matrix.z;
  // With a radius of 0.5 and centres 0.5 along the view direction, the two balls meet at the eye.
  balls[0].create(Ball(BallRadius, eye + dir * 0.5f), BallDensity);
  balls[1].create(Ball(BallRadius, eye - dir * 0.5f), BallDensity);
  step = AwaitThrow;
  stepTime = 0;
  showText(String(u"Click to throw the dice."));
}

// Each row says where a local axis ends up, so face 5 sends +x to (0, -1, 0) and thereby -x up.
// The matrices are all pure rotations without mirroring, and the yaw about the vertical leaves the
// upper face unchanged. A face outside 2 to 6 gets the unturned matrix, as 1 does.
Matrix3 DiceGame::faceUp(Int face, Flt yaw) {
  // Faces by their local axes: 1 +y, 6 -y, 2 +x, 5 -x, 3 +z, 4 -z.
  Matrix3 m(1.0f);
  switch (face) {
    case 6: m = Matrix3(Vec(1, 0, 0), Vec(0, -1, 0), Vec(0, 0, -1)); break;
    case 2: m = Matrix3(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1)); break;
    case 5: m = Matrix3(Vec(0, -1, 0), Vec(1, 0, 0), Vec(0, 0, 1)); break;
    case 3: m = Matrix3(Vec(1, 0, 0), Vec(0, 0, -1), Vec(0, 1, 0)); break;
    case 4: m = Matrix3(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0)); break;
    default: break;
  }
  m.rotateY(yaw);
  return m;
}

// Compares the vertical part of the six face directions; for a die from faceUp(5, yaw), -m.x.y is
// 1 and wins. On a tie the lower face stays.
Int DiceGame::faceShown(const Matrix3 &m) {
  const Flt up[6] = {m.y.y, m.x.y, m.z.y, -m.z.y, -m.x.y, -m.y.y};  // faces 1 to 6
  Int best = 0;
  for (Int i = 1; i < 6; ++i)
    if (up[i] > up[best]) best = i;
  return best + 1;
}

Vec DiceGame::restingPoint(Bool house, Int i) const {
  Matrix m = table ? table->matrix() : Matrix(1.0f);
  m.x.normalize();
  m.y.normalize();
  m.z.normalize();
  // The house's pair lies beyond the player's, the two dice of a pair side by side.
  return m.pos + m.y * 0.8f + m.x * (house ? -0.2f : 0.2f) + m.z * (i ? 0.08f : -0.08f);
}

// Slots 0 and 1 of thrown belong to the player, 2 and 3 to the house. The caller zeroes stepTime
// first, since the closing fly call uses it to put the new dice at the start of their flight
// before they are drawn.
void DiceGame::throwDice(Bool house) {
  const Vec eye(gameCameraView.matrix.pos), dir = gameCameraView.matrix.z;
  Int(&faces)[DicePerThrow] = house ? houseFaces : playerFaces;
  for (Int i = 0; i < DicePerThrow; ++i) {
    std::unique_ptr<ThrownDie> &slot = thrown[(house ? DicePerThrow : 0) + i];
    slot = std::make_unique<ThrownDie>();
    ThrownDie &d = *slot;
    d.face = faces[i] = Random(1, 6);
    d.object.create(dieAsset.is() ? *dieAsset.get() : Object());
    // A die without a body of its own is still placed by one, touching nothing.
    if (!d.object.actor.is()) d.object.actor.create(Box(Vec(-DieHalf), Vec(DieHalf)), 1, nullptr, true).obj(&d.object);
    d.object.actor.collision(false).ray(false).kinematic(true);
    d.from = eye + dir * 0.6f + Vec(0, -0.1f, 0);
    d.to = restingPoint(house, i);
    d.rest = faceUp(d.face, Random.randomFloat(0, Pi2));
    d.spinAxis = Random.randomVec(-1, 1);
    // A zero vector has no direction to normalise, so the x axis stands in for it.
    if (d.spinAxis.length() > 0) d.spinAxis.normalize();
    else d.spinAxis = Vec(1, 0, 0);
    dice.add(&d.object);
  }
  fly(house);
}

Bool DiceGame::fly(Bool house) {
  const Flt t = Min(stepTime / RollTime, 1.0f);
  for (Int i = 0; i < DicePerThrow; ++i) {
    ThrownDie *d = thrown[(house ? DicePerThrow : 0) + i].get();
    if (!d) continue;
    Matrix3 turn = d->rest;
    // The remaining spin shrinks to nothing at t = 1, so the die ends exactly in rest with its
    // rolled face up. At 0.4 s, t is 0.5: one of the two turns is left and the arc adds its full
    // height of 0.35.
    turn.rotate(d->spinAxis, (1 - t) * FlightSpin);
    const Vec at = d->from + (d->to - d->from) * t + Vec(0, FlightArc * 4 * t * (1 - t), 0);
    d->object.matrix(Matrix(turn, at));
  }
  return t >= 1;
}

void DiceGame::update() {
  const Flt dt = Flt(Time.step());
  switch (step) {
    case AwaitThrow:
      if (!Mouse.bp(MOUSE_LEFT)) break;
      Mouse.eat(MOUSE_LEFT);
      stepTime = 0;
      step = PlayerRolling;
      throwDice(false);
      showText(String());
      break;
    case PlayerRolling:
      stepTime += dt;
      if (!fly(false)) break;
      showText(String(u"You: ") + Sum(playerFaces));
      step = HousePause;
      // Time beyond the end of a step is dropped, so the pause is counted from zero.
      stepTime = 0;
      break;
    case HousePause:
      stepTime += dt;
      if (stepTime < HousePauseTime) break;
      stepTime = 0;
      step = HouseRolling;
      throwDice(true);
      break;
    case HouseRolling:
      stepTime += dt;
      if (!fly(true)) break;
      showResult();
      step = Result;
      break;
    case Result:
      if (!Mouse.bp(MOUSE_LEFT)) break;
      Mouse.eat(MOUSE_LEFT);
      // Idle matches no case above, so further calls do nothing until setUp starts another game.
      step = Idle;
      setMode(ModeId::Play);
      break;
    default: break;
  }
}

// Runs once a game, as update moves on to Result in the same frame; a second call would count the
// game twice. Sums of 7 against 8 give an outcome of -1.
void DiceGame::showResult() {
  playerSum = playerFaces[0] + playerFaces[1];
  houseSum = houseFaces[0] + houseFaces[1];
  outcome = playerSum > houseSum ? 1 : (playerSum < houseSum ? -1 : 0);
  ++gamesPlayed;
  if (outcome > 0) ++gamesWon;
  String shown = String(u"You: ") + Sum(playerFaces) + u"\nHouse: " + Sum(houseFaces) + u"\n";
  shown += outcome > 0 ? u"You win!" : (outcome < 0 ? u"The house wins." : u"A draw.");
  shown += u"\nClick to leave the table.";
  showText(shown);
}

void DiceGame::showText(const String &shown) {
  if (!shown.is()) {
    // An empty string takes the label off the screen, and a label without a parent is left alone.
    if (GuiObj *p = text.parent()) p->removeChild(text);
    return;
  }
  text.create(shown);
  text.rect(Rect(-0.45f, -0.75f, 0.45f, -0.45f));
  if (!text.parent() && GUI.desktop) GUI.desktop->add(text);
}

void DiceGame::drawDice() {
  for (Int i = dice.count() - 1; i >= 0; --i)
    if (dice[i]) dice[i]->drawPrepare();
}

void DiceGame::release() {
  for (Actor &b : balls) b.del();
  dieAsset.clear();
  active = false;
  table = nullptr;
  // dice holds bare pointers into the objects owned by thrown, so it is emptied before those are
  // destroyed. The win counters are kept for later games.
  dice.clear();
  for (auto &d : thrown) d.reset();
  showText(String());
  step = Idle;
  stepTime = 0;
}

void leaveDiceGame() {
  diceGame.release();
  // With no current state, diceCamera.update does nothing until the next start.
  diceCamera.current = nullptr;
}
