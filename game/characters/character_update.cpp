// A character's frame: the pull toward a follow point, the fade, the countdown, the room it
// stands in, its idle sounds, the tavern grounds, its bubbles, stepping aside and its statuses.
#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/stuck_characters.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/world_mouse.h"
#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/objects/overlap.h"
#include "game/base/random_sounds.h"

using namespace Ko;

namespace {
// The character's own mood: a guest's impressions, a worker's sum.
Flt MoodOf(const Character &character) {
  if (const Guest *guest = asGuest(&character)) return guest->mood;
  if (const Worker *worker = asWorker(&character)) return worker->moodSum;
  return 5;
}

// No furniture close by and nothing of the probed group in the way.
// Walls are no game objects: without their group a step aside in a doorway went into the door's
// jamb, where the walker pressed against the wall until its path was found again.
Bool SideIsFree(const Vec &at) {
  return !findObjectsInSphere(at, 0.15f).count() && !findCutAtPoint(at, 0.225f, 1u | GroupMask(GROUP_WALL));
}
}  // namespace

void Character::onCountdownEnd() { restartCountdown(countdown, 1); }

void Character::updateRoom() {
  const Int previous = room;
  if (const FloorTile *tile = FloorTiles.find(CellKey::fromPosition(pos()))) {
    room = tile->roomId();
    if (room != previous) onRoomChanged(previous);
  } else {
    room = -1;
  }
}

Bool Character::update() {
  if (updateSuspended) return true;
  const Flt real = Flt(Time.step());
  const Flt scaled = gameClock.frameTime;

  Actor &actor = controller.actor;
  if (following) {
    actor.collision(false).gravity(false);
    const Vec at = pos();
    Vec to = followPoint - at;
    const Flt distance = to.length();
    if (distance > 0.02f) {
      to /= distance;
      pos(distance >= 3 * real ? at + to * real : followPoint);
    }
  } else {
    // Collisions back on end the trigger state the body was made with: a capsule that only
    // triggers has nothing to stand on and falls through the ground under its gravity.
    actor.collision(true).gravity(true);
  }

  fade = Min(Max(fade + (fadingOut ? -real : real), 0.0f), 1.0f);

  countdown -= gameClock.frameHours;
  if (countdown < 0) onCountdownEnd();

  if (moveState == MOVE_FOLLOWING || Equal(ai.state.currentKeyText(), u"carried", true)) updateRoom();

  idleSoundTimer -= scaled;
  if (idleSoundTimer < 0) {
    const Flt mood = MoodOf(*this);
    const Vec at = pos();
    if (mood > 5) RandomSounds::idleContent(male, at);
    else if (mood < 5) RandomSounds::idleDiscontent(male, at);
    restartCountdown(idleSoundTimer, Flt(Random(15, 45)));
  }

  // Each bound reads the position afresh.
  catchFall();
  Vec at = pos();
  if (at.x > 32) pos(Vec(31, at.y, at.z));
  else if (at.x < -32) pos(Vec(-31, at.y, at.z));
  at = pos();
  if (at.z > 32) pos(Vec(at.x, at.y, 31));
  else if (at.z < -32) pos(Vec(at.x, at.y, -31));

  chat.update();
  sidestep();

  for (Int i = sicknesses.count() - 1; i >= 0; --i) {
    if (!sicknesses[i].ended) sicknesses[i].update();
    else cureSickness(i);
  }
  for (Int i = positiveStatuses.count() - 1; i >= 0; --i) {
    if (positiveStatuses[i].ended) positiveStatuses.remove(i, true);
    else positiveStatuses[i].update();
  }
  return ChrBase::update();
}

void Character::sidestep() {
  sidestepTimer -= gameClock.frameTime;
  if (sidestepTimer < -5) lastAvoided = nullptr;
  if (sidestepTimer >= 0) return;
  const Matrix m = matrix();
  const Vec at = pos();
  const Memc<Character *> ahead = findCharactersInSphere(at + m.z * 0.425f, this, 0.2f);
  for (Int i = ahead.count() - 1; i >= 0; --i) {
    Character *other = ahead[i];
    if (other->slot || other == lastAvoided) continue;
    sidestepTimer = 0.55f;
    lastAvoided = other;
    const Vec right = at + (m.x + m.z) * 0.25f;
    if (SideIsFree(right)) {
      path.add(right);
      return;
    }
    const Vec left = at + (m.z - m.x) * 0.25f;
    if (SideIsFree(left)) {
      path.add(left);
      return;
    }
    stuckCharacters.add(*this);
    return;
  }
}
