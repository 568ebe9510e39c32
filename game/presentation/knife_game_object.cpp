#include "game/presentation/knife_game_object.h"

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/text_style.h"
#include "engine/math/random.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"

using namespace Ko;

namespace {
constexpr Flt StandInMass = 0.02f;

void Detach(Actor &a) { a.collision(false).ray(false).kinematic(true).sleep(true); }
}  // namespace

void KnifeGameObject::create(const Object &object) {
  GameObject::create(object);
  // A dart without a body of its own still needs one to touch the scenery, weighing what a
  // dart weighs so that the bounce's impulse stays a bounce.
  if (!actor.is()) actor.create(Ball(0.01f, Vec()), 1).obj(this).mass(StandInMass);
  actor.group(GROUP_KNIFE_TARGET);
  Detach(actor);
  actor.ccd(true);
  holdMatrix = Matrix(holdPos);
  scoreTextActive = false;
}

void KnifeGameObject::launch(const Vec &to, const Vec &normal, Flt limit, Int scored, Bool boardHit) {
  surfaceNormal = normal;
  points = scored;
  flightLimit = limit;
  hit = boardHit;
  Detach(actor);
  // A missed dart may touch the scenery; a hit one passes through everything to the board.
  if (!hit) actor.collision(true);
  flying = true;
  vanished = false;
  Matrix hand = holdMatrix;
  hand.mul(ActiveCam.matrix);
  start = hand.pos;
  target = to;
  Vec dir = target - start;
  flightLength = dir.length();
  Matrix m;
  m.setPosDirUp(start, flightLength > 0 ? dir / flightLength : Vec(0, 0, 1), Vec(0, 1, 0));
  matrix(m);
  progress = 0;
  spinAxis = Random.randomVec(-1, 1);
  if (spinAxis.length() > 0) spinAxis.normalize();
  else spinAxis = Vec(0, 0, 1);
  spinSpeed = Random.randomFloat(spinSpeedMin, spinSpeedMax);
}

void KnifeGameObject::bounce() {
  Vec back = start - target;
  back.normalize();
  const Vec &n = surfaceNormal;
  Vec d = n * (2 * Dot(back, n)) - back;
  d += Random.randomVec(-bounceSpread, bounceSpread);
  d.normalize();
  actor.collision(true).ray(true).kinematic(false).sleep(false);
  Flt mass = actor.mass();
  if (mass > 0) actor.addVel(d * (bounceImpulse / mass));
  actor.addAngVel(Random.randomVec(-bounceSpin, bounceSpin));
}

void KnifeGameObject::startScoreText() {
  String shown;
  shown += points;
  scoreText.startAtWorldPos(shown, target + Vec(0, 0.07f, 0), false);
  CacheRef<TextStyle> style;
  scoreText.style = acquireOptional(style, AssetIds::TextStyle::darts_score) ? *style : TextStyle();
  const Color &c = scoreText.style.color;
  scoreText.colour = hit ? Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f) : missColour;
  scoreTextActive = true;
}

Bool KnifeGameObject::update() {
  // The real clock: the world stands paused around the game, so the game time would hold the
  // dart in the air for good.
  fly(Flt(Time.step()));
  return GameObject::update();
}

void KnifeGameObject::fly(Flt dt) {
  if (flying) {
    if (progress >= 1) {
      if (hit) pos(target);
      else if (!vanished) bounce();
      startScoreText();
      flying = false;
    } else {
      progress += flightLength > 0 ? dt * flightSpeed / flightLength : 1;
      const Vec previous = pos();
      Matrix m = matrix();
      m.pos = start + (target - start) * Min(progress, 1.0f);
      static_cast<Matrix3 &>(m).rotate(spinAxis, dt * spinSpeed);
      matrix(m);
      if (actor.collision() && actor.cuts(~0u)) {
        pos(previous);
        target = previous;
        startScoreText();
        flying = false;
        bounce();
      } else if (progress * flightLength > flightLimit + 0.6f) {
        vanished = true;
        progress = 1;
        visible = 0;
        target = pos();
      }
    }
  }
  if (scoreTextActive) scoreTextActive = scoreText.update();
}

void KnifeGameObject::drawScoreText() {
  if (scoreTextActive) scoreText.draw();
  drawStatusIcons(false);
}
