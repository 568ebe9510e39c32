#pragma once
// The body every character stands on: a world object that the player can select. Guests,
// workers and animals derive from it; their Parts complete it.
#include "engine/world/game_obj.h"
#include "game/objects/tul_object.h"

class ChrBase : public Ko::Game::Obj, public TulObject {
 public:
  using Ko::Game::Obj::pos;
  using TulObject::pos;
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;
};

// A person of the tavern: guests and workers.
class Character : public ChrBase {};
