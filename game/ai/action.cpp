#include "game/ai/action.h"

#include "engine/core/log.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/requirements.h"
#include "game/ai/task_manager.h"
#include "game/characters/stuck_characters.h"
#include "game/base/game_clock.h"
#include "game/base/game_lookups.h"
#include "game/base/lang_texts.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/display_lookups.h"
#include "game/base/game_log.h"

using namespace Ko;

Action &Action::setup(const ActionBase &proto, Character &owner_chr, Bool use_target_point) {
  prototype = &proto;
  key = proto.savedName;
  if (proto.icon.valid())
    icon.set(proto.icon);
  else
    icon.clear();
  owner.set(&owner_chr);
  useTargetPoint = use_target_point;
  startPos = static_cast<Ko::Game::Obj &>(owner_chr).pos();
  timeLimitStart = 0;
  return *this;
}

String Action::displayName() const {
  if (!prototype) return String();
  return langTexts.get(String(u"action.") + prototype->key, false);
}

Bool Action::start(Bool notify) {
  if (!prototype) return false;
  if (TulObject *t = target.get()) {
    if (GameObject *object = dynamic_cast<GameObject *>(t)) {
      // An object whose body and use point lie in different rooms cannot be used from here.
      Int own = roomIdUnder(static_cast<Ko::Game::Obj *>(object)->pos());
      Int use = roomIdUnder(static_cast<const GameObject *>(object)->pos());
      if (own != use) {
        object->reachable = 0;
        prototype->fail(*this);
        return false;
      }
    }
  }
  if (!prototype->begin(*this)) {
    prototype->fail(*this);
    return false;
  }
  if (Character *chr = owner.get()) chr->log(String(u"Start action: ") + displayName());
  checkTime = walkStart = Flt(gameClock.totalHours);
  if (notify) prototype->onStarted(*this);
  return true;
}

Bool Action::update() {
  if (!prototype) return false;
  Character *chr = owner.get();
  Bool gate = chr && prototype->ownerGatePasses(*chr);
  if (gate) {
    if (finished) return false;
    if (!arrived && !followPath()) return true;
    if (!performed) {
      if (prototype->perform(*this)) {
        performed = 1;
        return true;
      }
      if (attempts >= prototype->retryLimit) {
        prototype->fail(*this);
        return false;
      }
      ++attempts;
      prototype->reinit(*this);
    }
    if (prototype->timeLimitPassed(*this)) {
      timeLimit = 0;
      prototype->onTimeout(*this);
    }
  }
  // The frame's time counts before the test, so that the Action ends in the frame in which its
  // time runs out, not one frame later: at a long game step a frame would add much to each.
  if (waitTimer > 0) waitTimer -= gameClock.frameTime;
  if (waitTimer <= 0) {
    if (chr) chr->log(String(u"Finish action: ") + displayName());
    prototype->finish(*this);
    return false;
  }
  return true;
}

Vec Action::walkPoint(const TulObject &at) const { return useTargetPoint ? at.targetPos() : at.pos(); }

Bool Action::followPath() {
  Character *chr = owner.get();
  if (!chr || !prototype) return false;
  // A character whose attention is held stands still, whatever it was about to do.
  if (chr->attention.valid()) {
    chr->attentionHours -= gameClock.frameHours;
    if (chr->attentionHours < 0) chr->attention.clear();
    return false;
  }
  if (!walkToTarget) {
    arrived = 1;
    return true;
  }
  TulObject *at = target.get();
  if (!at) {
    if (prototype->interrupt(*this)) return false;
    // The kind's fail runs once, inside the Action's.
    fail(String(u"Target vanished - action:") + prototype->description(*this));
    return false;
  }
  // An idle stroll not there within half an hour is given up, so that its walker turns to his work.
  if (interruptible && Dbl(walkStart) + 0.5 < gameClock.totalHours) {
    fail(String(u"Stroll took too long"));
    return false;
  }
  const Vec point = walkPoint(*at);
  if (repathPending) {
    chr->moveTo(point);
    repathPending = 0;
  }
  Bool standsAtEnd = false, noWay = false;
  if (chr->moveState == MOVE_FOLLOWING) {
    if (!checkStuck(*chr, point)) return false;
  } else if (!chr->moveTo(point) || !chr->path.count()) {
    noWay = true;
  } else {
    if (Dist(chr->path[0], point) > reach) {
      // The path ends short of the walk point: the target cannot be reached from here.
      GameObject *object = dynamic_cast<GameObject *>(at);
      if (object && object->reachable) WriteLogLine(chr->name() + u"couldn't find way to object: " + object->name());
      if (dynamic_cast<FloorTile *>(at)) return false;
      prototype->interrupt(*this);
      fail(String(u"Cant find path to object"));
      return false;
    }
    // A body halts within its radius of the path's end.
    const Vec end = chr->path[0], now = static_cast<const TulObject *>(chr)->pos();
    standsAtEnd = Sqr(end.x - now.x) + Sqr(end.z - now.z) < Sqr(Max(0.2f, chr->controller.radius + 0.05f));
  }
  // Standing at the end of a way that ends within reach is as near as the body can come: a
  // table's middle lies farther inside its top than the reach, for one.
  if (Dist(static_cast<const TulObject *>(chr)->pos(), point) < reach || standsAtEnd) {
    // The body's room is kept while it walks: one that stopped on the far side of a door in its
    // last step is in the room it stands in now.
    if (chr->roomId() != at->roomId()) {
      chr->updateRoom();
      // A body keeps its room from its last walk; one that stands was maybe pushed since.
      if (Character *other = dynamic_cast<Character *>(at)) other->updateRoom();
    }
    if (chr->roomId() == at->roomId()) {
      arrived = 1;
      return true;
    }
    if (chr->path.count() <= 1) fail(String(u"Action failed, wrong room"));
    else chr->log(String(u"Error room id:") + chr->roomId() + u" id2 " + at->roomId());
  }
  // A walk that finds no way at all from where the body stands, or one that ends where it
  // stands in another room than the target's, is watched as a walking one is; it would
  // otherwise hold the body there for good.
  if ((noWay || standsAtEnd) && !finished) checkStuck(*chr, point);
  return false;
}

namespace {
// Stuck checks in a row that a walk may stay within a metre of one spot: a body shoved to and fro
// in a doorway moves far enough between two checks, but gets nowhere.
constexpr Int JamChecks = 6;
constexpr Flt JamRadius = 1.0f;
}  // namespace

Bool Action::checkStuck(Character &chr, const Vec &point) {
  if (!(Dbl(checkTime + 0.05f) < gameClock.totalHours)) return true;
  const Vec now = static_cast<const TulObject &>(chr).pos();
  if (checksInPlace == 0 || Dist(now, jamPos) > JamRadius) {
    jamPos = now;
    checksInPlace = 0;
  }
  const Bool jammed = ++checksInPlace > JamChecks;
  if (jammed) checksInPlace = 0;
  if (Dist(now, checkPos) < 0.2f || jammed) {
    chr.moveTo(point);
    chr.log(String(u"Stuck, path recalucted. Action: ") + displayName());
    ++attempts;
    if (!prototype->noStuckPass) stuckCharacters.add(chr);
    // An idle stroll is not worth ten tries: given up, it lets its walker turn to his work.
    if (attempts > 10 || interruptible) {
      removeRequirement(chr, requirement, requirementId);
      requirement = nullptr;
      requirementId.zero();
      fail(String(u"Forever Stuck"));
      return false;
    }
    stuckForeverIfCutOff(chr);
  }
  checkTime = Flt(gameClock.totalHours);
  checkPos = now;
  return true;
}

void Action::fail(const String &reason) {
  Character *chr = owner.get();
  // Why, in the character's own lines: the kind's failure line names only the action.
  if (chr && reason.is()) chr->log(String(u"Failing: ") + reason);
  if (chr) stuckForeverIfCutOff(*chr);
  if (chr) chr->dropCarried();
  if (Task *t = task.get()) t->release();
  if (prototype) prototype->fail(*this);
  finished = 1;
}

Bool Action::interrupt() { return prototype && prototype->interrupt(*this); }

void Action::setRequirement(Need *entry) {
  requirement = entry;
  requirementId = entry ? entry->id : UID();
}

namespace {
// A reference that does not resolve takes the selectable of its id, when there is one.
void RelinkSelectable(TulRef<TulObject> &ref) {
  if (ref.valid() || !ref.storedId().valid()) return;
  TulObject *candidate = findTulObjectById(ref.storedId());
  if (candidate && candidate->id() == ref.storedId()) ref.relink(candidate);
}
}  // namespace

void ActionExtra::linkReferences() {
  order.relink();
  RelinkSelectable(other);
}

void Action::linkReferences(Character &owner_chr) {
  if (!task.valid() && task.id.valid()) task.ptr = taskManager.find(task.id);
  RelinkSelectable(target);
  extra.linkReferences();
  if (Need *entry = findRequirement(owner_chr, requirementId)) requirement = entry;
}

namespace {
const Char ExtraTag[] = u"extra data";
const Char ActionTag[] = u"Action";

void PutId(File &f, const UID &id) { f.put(&id, sizeof(UID)); }
UID GetId(File &f) {
  UID id;
  f.get(&id, sizeof(UID));
  return id;
}
void PutVec(File &f, const Vec &v) { f.put(&v, sizeof(Vec)); }
void GetVec(File &f, Vec &v) { f.get(&v, sizeof(Vec)); }
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }

Bool EndTag(File &f, const Char *tag) {
  if (f.ok && f.getStrEqual(tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}
}  // namespace

Bool ActionExtra::save(File &f) const {
  Put(f, Int(1));
  f.putStr(name);
  Put(f, index);
  Put(f, number);
  PutId(f, id);
  PutId(f, other.storedId());
  PutId(f, order.id);
  f.putStr(text);
  f.putStr(ExtraTag);
  return f.ok;
}

Bool ActionExtra::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version == 1) {
    f.getStr(name);
    Get(f, index);
    Get(f, number);
    id = GetId(f);
    other.setId(GetId(f));
    order.ptr = nullptr;
    order.id = GetId(f);
    f.getStr(text);
  }
  return EndTag(f, ExtraTag);
}

Bool Action::save(File &f) const {
  Put(f, Int(5));
  PutId(f, task.id);
  PutId(f, requirementId);
  PutId(f, target.storedId());
  Put(f, useTargetPoint);
  extra.save(f);
  for (Byte b : {finished, performed, arrived, walkToTarget, crime, interruptible}) Put(f, b);
  Put(f, fullDuration);
  Put(f, waitTimer);
  Put(f, attempts);
  PutVec(f, checkPos);
  PutVec(f, startPos);
  Put(f, checkTime);
  f.putStr(key);
  Put(f, timeLimit);
  Put(f, timeLimitStart);
  f.putStr(ActionTag);
  return f.ok;
}

Bool Action::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (version >= 1 && version <= 5) {
    task.ptr = nullptr;
    task.id = GetId(f);
    requirement = nullptr;
    requirementId = GetId(f);
    target.setId(GetId(f));
    Get(f, useTargetPoint);
    if (!extra.load(f)) return false;
    Get(f, finished);
    Get(f, performed);
    Get(f, arrived);
    if (version >= 2) Get(f, walkToTarget);
    if (version >= 3) Get(f, crime);
    Get(f, interruptible);
    Get(f, fullDuration);
    Get(f, waitTimer);
    Get(f, attempts);
    GetVec(f, checkPos);
    if (version >= 4) GetVec(f, startPos);
    Get(f, checkTime);
    walkStart = Flt(gameClock.totalHours);
    f.getStr(key);
    if (version >= 5) {
      Get(f, timeLimit);
      Get(f, timeLimitStart);
    }
    if (!f.ok) return EndTag(f, ActionTag);
    prototype = findSavedAction(key);
    if (prototype) {
      if (prototype->icon.valid())
        icon.set(prototype->icon);
      else
        icon.clear();
    } else {
      LogWarning(String(u"Missing action link:") + key);
    }
  }
  return EndTag(f, ActionTag);
}
