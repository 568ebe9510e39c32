#pragma once
// A small tavern for the game tests: rooms painted over floor tiles, doors between cells,
// entrances, placeholder objects by group (tables with their chairs among them), guests and
// workers standing where the test puts them (on the in-memory skeleton, every animation of the
// manifest answered), paths over a path world of the ground, and the AI run at a fixed frame
// time. One tavern at a time: it empties the game's lists when it is made
// and again when it goes, and gives back the hooks it filled.
#include <initializer_list>

#include "engine/core/memc.h"
#include "engine/core/memb.h"
#include "engine/math/random.h"
#include "engine/math/vec.h"
#include "game/ai/actions/action_base.h"
#include "game/base/game_hooks.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/cell_key.h"
#include "game/objects/object_hooks.h"
#include "game/objects/slots.h"
#include "tests/support/path_floor_world.h"
#include "tests/game/characters/body_assets.h"

class Door;
class GameObject;
class Portal;
class Room;

namespace Ko::Test {

// An Action of the registry key pushed on the character, aimed at the target and the task, and
// started; started tells whether its begin took it. The key must be known.
Action &StartAction(Character &who, const char16_t *key, Bool &started, TulObject *target = nullptr,
                    Task *task = nullptr);

// The clock the action tests run on: slow game hours at time unit 10 and the tavern's frame.
void StartActionClock();

class FixtureTavern {
 public:
  // Game seconds of one frame of run().
  static constexpr Flt FrameSeconds = 0.1f;
  // The ground the paths cover: x and z from 0 to this (one path area).
  static constexpr Flt GroundSize = 32;

  FixtureTavern();
  ~FixtureTavern();
  FixtureTavern(const FixtureTavern &) = delete;
  FixtureTavern &operator=(const FixtureTavern &) = delete;

  // A new room of the type (-1: none set) over the floor cells x0..x1, z0..z1 of storey 0, every
  // cell a floor tile of the room. Cells sit on even coordinates and cover 2 units each: the cell
  // (2, 0, 4) holds x in [1, 3) and z in [3, 5).
  Room &room(Int type, Int x0, Int z0, Int x1, Int z1);
  // A door between two neighbouring floor cells (either may lie outside the rooms), listed by
  // the rooms on its sides.
  Door &door(const CellKey &a, const CellKey &b);
  // An entrance at the point; the open list is rebuilt.
  Portal &portal(const Vec &at, Bool open);

  // A placeholder object standing at the point in the groups, registered with the object
  // groups, in the room of the tile under it.
  GameObject &object(const Vec &at, std::initializer_list<const char16_t *> groups);
  // A dining table ("tables"), or a gaming table for gaming.
  GameObject &table(const Vec &at, Bool gaming = false);
  // A chair ("Seats") with one seat of the kind at the point, linked to the table; the seat.
  SlotSeat &chair(GameObject &table, const Vec &at, Int seatKind = SEAT_AT_TABLE);

  // A guest of the guest list at the point, wondering by default, come in by the entrance.
  Guest &guest(const Vec &at, Portal *arrival = nullptr);
  // A worker of the game's worker list at the point, working by default.
  Worker &worker(const Vec &at);
  // Moves the character, its room following the tile under it.
  static void place(Character &who, const Vec &at);

  // The ground as the path manager's world; the path searches go over it until the tavern goes.
  void buildPaths();
  Bool pathsBuilt() const { return pathsBuilt_; }

  // An Action of the registry key pushed on the character and started; null when the key is
  // unknown. started tells whether its begin took it.
  Action *start(Character &who, const char *key, Bool notify = true, Bool *started = nullptr);
  // Frames of FrameSeconds each: the clock moves on, every walking character steps along its
  // path at its speed, then every guest's and worker's AI runs.
  void run(Int frames);
  // Frames until the character's action stack is empty or the limit is reached; the frames run.
  Int runUntilIdle(Character &who, Int limit);

  // The game's worker list, which the tavern empties with the others.
  Memx<Worker> &workers = ::Workers;

 private:
  static void Step(Character &who);

  // The bodies' skeleton, and the animations it plays while the tavern stands.
  Skeleton skeleton_;
  ChrAssets::Animations animations_;
  // Tests script the draws of the global generator; the next test finds it as it was.
  RandomGenerator savedRandom_;
  ObjectHooks savedObject_;
  PathFloorWorld paths_;
  Bool pathsBuilt_ = false;
};

}  // namespace Ko::Test
