#pragma once
// The body every character stands on: a world object that the player can select. Guests,
// workers and animals derive from it; their Parts complete it.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/world/game_obj.h"
#include "game/objects/tul_object.h"

class ChrBase : public Ko::Game::Obj, public TulObject {
 public:
  using Ko::Game::Obj::pos;
  using TulObject::pos;
  // The selectable id; the engine part's own is Obj::id.
  using TulObject::id;
};

// One entry of a character's mood list: a key, its value and how long it lasts.
struct MoodEntry {
  Ko::String key;
  Ko::Flt value = 0;
  Ko::Flt seconds = 0;
  Ko::UID icon;  // zero: no icon
};

// A person of the tavern: guests and workers.
class Character : public ChrBase {
 public:
  Ko::Byte down = 0;    // dead or knocked down
  Ko::Byte active = 1;  // cleared by the dead state
  Ko::Byte animationOn = 0;
  Ko::Flt animationTime = 0;
  Ko::UID currentAnimation;
  Ko::Flt animationSpeed = 1;  // the current animation speed factor
  Ko::Memc<MoodEntry> moods;
  Ko::Memc<Ko::String> actionLog;  // the debug log of the character's actions

  void logLine(const Ko::String &line) { actionLog.add(line); }
  void addMood(const Ko::Char *key, Ko::Flt value, Ko::Flt seconds) {
    MoodEntry &m = moods.New();
    m.key = key;
    m.value = value;
    m.seconds = seconds;
  }
};

// A hired worker: the values the actions' rolls and timings read.
class Worker : public Character {
 public:
  Ko::Int level = 1;
  Ko::Flt moodSum = 0;
  Ko::Int skill = 0;
  Ko::Flt pace = 0;
  Ko::Int experience = 0;
  Ko::Flt fatigue = 0;
};
