#include "game/presentation/dice_game.h"

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "game/frame/game_camera.h"
#include "game/frame/game_helpers.h"
#include "game/frame/minigame_hooks.h"
#include "game/objects/game_object.h"

using namespace Ko;

DiceCameraStates diceCamera;
DiceGame diceGame;

namespace {
// Seconds of the game clock: the approach stands while the game's time does.
Dbl Now() { return Time.gameTime(); }

void Look(const Vec &from, const Vec &dir) { gameCameraView.setFromAt(VecD(from), dir, Vec(0, 1, 0)).set(); }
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
  balls[0].create(Ball(BallRadius, eye + dir * 0.5f), BallDensity);
  balls[1].create(Ball(BallRadius, eye - dir * 0.5f), BallDensity);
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
}

void installDiceHooks() {
  DiceHooks &h = diceHooks;
  Fill(h.approach, [](GameObject &table) { diceCamera.start(table); });
  Fill(h.updateCamera, [] { diceCamera.update(); });
  Fill(h.drawDice, [] { diceGame.drawDice(); });
  Fill(h.leave, [] {
    diceGame.release();
    diceCamera.current = nullptr;
  });
}
