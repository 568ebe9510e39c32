#pragma once
// One running action of one character: its kind, references, arguments, flags and timers. The
// character's AI keeps a stack of them and updates the top one.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "engine/sound/sound.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/base/tul_object.h"

class ActionBase;
class FightingModule;
class Sickness;
struct Need;

class Action {
 public:
  TaskRef task;
  Need *requirement = nullptr;  // an entry of the owner's requirement list (its tenant needs)
  Ko::UID requirementId;
  TulRef<TulObject> target;
  Ko::Byte walkToTarget = 0;
  Ko::Sound sound;
  ObjRef<Character> owner;
  Ko::Vec startPos;
  const ActionBase *prototype = nullptr;
  Ko::String key;
  Ko::Byte interruptible = 0;
  Ko::Byte repathPending = 0;
  Ko::Byte useTargetPoint = 0;
  ActionExtra extra;
  FightingModule *attackerModule = nullptr;
  FightingModule *opponentModule = nullptr;
  Ko::Flt reach = 1.0f;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Byte finished = 0;
  Ko::Byte performed = 0;
  Ko::Byte arrived = 0;
  Ko::Byte crime = 0;
  Ko::Flt fullDuration = -1.0f;
  Ko::Flt waitTimer = 0;
  Ko::Int attempts = 0;
  Ko::Vec checkPos;
  Ko::Flt checkTime = 0;
  Ko::Flt walkStart = 0;  // game hour the walk began; not saved, a loaded walk starts anew
  // Where the walk stood when it was last more than a metre from there, and how many stuck
  // checks since; not saved.
  Ko::Vec jamPos;
  Ko::Int checksInPlace = 0;
  Ko::UID animation;
  Ko::Flt timeLimitStart = 0;
  Ko::Flt timeLimit = 0;
  // Run-time state of single kinds, kept here so that prototypes stay constant: the dying kind
  // asks its begin to release the owner's places although the kind keeps them, and the cure
  // fetch remembers the sickness that started it (trusted while the id matches).
  Ko::Byte releaseTargets = 0;
  Sickness *sickness = nullptr;
  Ko::UID sicknessId;

  Action() = default;
  Action(const Action &) = delete;
  Action &operator=(const Action &) = delete;

  // Stores the kind, its key and icon, the owner and its position.
  Action &setup(const ActionBase &proto, Character &owner_chr, Ko::Bool use_target_point = false);
  void setTarget(TulObject *object) { target.set(object); }
  void setTask(Task *t) { task.set(t); }
  // The entry with its id; null: none.
  void setRequirement(Need *entry);
  Ko::Bool hasTask() const { return task.valid(); }
  Character *ownerChr() const { return owner.get(); }
  // "action." and the kind's key through the language texts; empty without a kind.
  Ko::String displayName() const;
  // False when the action did not start; the kind's fail has then run.
  Ko::Bool start(Ko::Bool notify);

  // One frame of the action; false when the AI removes it.
  Ko::Bool update();
  // True when the owner has arrived at the target.
  Ko::Bool followPath();
  // Fails the action from outside; the reason is not kept.
  void fail(const Ko::String &reason);
  // The kind's answer whether the action breaks off (false without a kind).
  Ko::Bool interrupt();

  // The record (version 5) and the end tag "Action". A load reads any version from 1 to 5, keeps
  // the references' ids without pointers and finds the kind by its saved name (the kinds' own
  // names first, then the registry's keys); the owner is set by the AI that loads its list.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // After a whole game is loaded: task, target, the extra's references and the requirement by id.
  void linkReferences(Character &owner_chr);

 private:
  // The walk point of the valid target.
  Ko::Vec walkPoint(const TulObject &at) const;
  // Every 0.05 game hours: an owner that moved less than 0.2 is walked again, and failed past ten
  // such tries; false once the Action failed.
  Ko::Bool checkStuck(Character &chr, const Ko::Vec &point);
};
