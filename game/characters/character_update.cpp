// A character's frame: the pull toward a follow point, the fade, the countdown, the room it
// stands in, its idle sounds, the tavern grounds, its bubbles, stepping aside and its statuses.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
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

// Where the workers' and guests' capsules stand, by cells of the ground, for the look ahead of
// every walker every frame: most look at empty floor, and the scene's query walks the floor
// tiles, walls and furniture there to find nobody. A point with no capsule within reach is
// answered here; one with somebody near goes to the scene as before. The record is taken again
// once the physics steps on or a body is made or put somewhere, and is not used while a
// character lives outside the two lists or the crowd outgrows it (it holds no heap block: the
// shut-down's leak report counts those).
class Crowd {
 public:
  // True when no character's capsule but the one left out can touch the ball.
  Bool nobodyNear(const Vec &centre, Flt radius, const Character *excluded) {
    if (!(stamp_ == now())) take();
    if (!valid_) return false;
    const Flt reach = radius + reach_;
    const Int x0 = cellOf(centre.x - reach), x1 = cellOf(centre.x + reach);
    const Int z0 = cellOf(centre.z - reach), z1 = cellOf(centre.z + reach);
    for (Int x = x0; x <= x1; ++x)
      for (Int z = z0; z <= z1; ++z)
        for (Int i = heads_[slot(x, z)]; i >= 0; i = entries_[i].next) {
          const Entry &e = entries_[i];
          if (e.who != excluded && Sqr(e.x - centre.x) + Sqr(e.z - centre.z) < Sqr(reach)) return false;
        }
    return true;
  }

 private:
  static constexpr Flt Cell = 1;
  static constexpr Int Slots = 1024, Room = 4096;
  struct Entry {
    const Character *who;  // only told apart, never reached through
    Flt x, z;
    Int next;
  };
  struct Stamp {
    UInt steps = 0, placements = 0;
    Int alive = -1, workers = -1, guests = -1;
    Bool operator==(const Stamp &) const = default;
  };

  static Int cellOf(Flt v) { return Int(std::floor(v / Cell)); }
  static Int slot(Int x, Int z) { return Int((UInt(x) * 73856093u ^ UInt(z) * 19349663u) & (Slots - 1)); }
  static Stamp now() {
    return Stamp{Physics.stepsBegun, ChrBase::placements, Character::alive, Workers.count(), Guests.count()};
  }
  void add(Character &c) {
    if (!c.controller.actor.is()) return;
    const Vec at = c.controller.actor.pos();
    // The capsule's centre may lie off the body's origin; a step of the physics moves it on.
    const Flt off = std::sqrt(Sqr(c.controller.shapeOffset.x) + Sqr(c.controller.shapeOffset.z));
    const Vec v = c.controller.actor.vel();
    speed_ = Max(speed_, std::sqrt(Sqr(v.x) + Sqr(v.z)));
    radius_ = Max(radius_, c.controller.radius + off);
    const Int h = slot(cellOf(at.x), cellOf(at.z));
    entries_[count_] = Entry{&c, at.x, at.z, heads_[h]};
    heads_[h] = count_++;
  }

  void take() {
    stamp_ = now();
    const Int people = Workers.count() + Guests.count();
    valid_ = Character::alive == people && people <= Room;
    if (!valid_) return;
    count_ = 0;
    std::fill(std::begin(heads_), std::end(heads_), -1);
    speed_ = radius_ = 0;
    for (Int i = 0; i < Workers.count(); ++i) add(Workers[i]);
    for (Int i = 0; i < Guests.count(); ++i) add(Guests[i]);
    // A step under way when the record was taken moves the capsules by at most its length at
    // their speed; the floor on the speed covers one that sets out meanwhile.
    const Flt step = Max(Physics.stepTime, Physics.stepLength());
    reach_ = radius_ + 0.05f + 2 * Max(speed_, 4.0f) * step;
  }

  Entry entries_[Room];
  Int heads_[Slots];
  Int count_ = 0;
  Stamp stamp_;
  Bool valid_ = false;
  Flt speed_ = 0, radius_ = 0, reach_ = 0;
};
Crowd TheCrowd;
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
  const Vec probe = at + m.z * 0.425f;
  if (TheCrowd.nobodyNear(probe, 0.2f, this)) return;
  const Memc<Character *> ahead = findCharactersInSphere(probe, this, 0.2f);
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
