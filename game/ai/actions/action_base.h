#pragma once
// The prototype of an action kind: its constant settings and its behaviour as virtual slots.
// One global prototype serves every running action of its kind; per-run state lives in the
// Action record.
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/ai/action.h"

class Character;
class Worker;

class ActionBase {
 public:
  Ko::String key;
  Ko::Byte walksToTarget = 0;
  Ko::Flt duration = -100.0f;
  Ko::UID icon;
  Ko::Int experience = 25;
  Ko::Flt value = 0.45f;
  Ko::String toolName;
  Ko::Int retryLimit = 2;
  Ko::Byte keepsTargets = 0;
  Ko::Byte runsWhileDown = 0;
  Ko::Byte runsWhileInactive = 0;
  Ko::Byte dropsCarried = 0;
  Ko::Byte noStuckPass = 0;
  // What a running Action of the kind is saved under: its own key, or its class name where the
  // own key is empty or another kind's.
  Ko::String savedName;

  ActionBase() = default;
  ActionBase(const ActionBase &) = delete;
  ActionBase &operator=(const ActionBase &) = delete;
  virtual ~ActionBase() = default;

  virtual Ko::String description(Action &action) const;
  virtual Ko::Bool begin(Action &action) const;
  virtual void cancel(Action &action) const;
  virtual Ko::Bool interrupt(Action &action) const;
  virtual Ko::Bool reinit(Action &action) const;
  virtual Ko::Bool perform(Action &action) const = 0;
  virtual Ko::Bool finish(Action &action) const = 0;
  virtual void fail(Action &action) const;
  virtual void onStarted(Action &action) const;
  virtual Order *createOrder(Action &action) const;
  virtual void onTimeout(Action &action) const;
  virtual Ko::Int rollCritical(Action &action) const;
  virtual Ko::Flt scaleDuration(Character &character, Ko::Flt seconds) const;
  virtual void addExperience(Character &character, Ko::Int points) const;
  virtual Ko::Flt baseValue() const { return value; }
  // Whether the kind keeps running while its owner is away (hidden from the tavern).
  virtual Ko::Bool runsWhileAway() const { return false; }
  virtual void onCriticalSuccess(Action &action) const;
  virtual void onCriticalFail(Action &action) const;

  // The action's time limit, armed at startTime, has run out by the game clock's time units.
  Ko::Bool timeLimitPassed(const Action &action) const;
  // Pushes a fetch of the resource on the owner when its inventory lacks it; false only when
  // that fetch did not start.
  Ko::Bool requireResource(Action &action, const Ko::String &resource, Ko::Int amount, Ko::Int number2) const;

  // Whether the owner may begin and run this kind: not down, or the kind runs while down; and
  // active, or the kind runs while inactive.
  Ko::Bool ownerGatePasses(const Character &owner) const;
};

// The action's own walking spot (a virtual target) leaves the map with it, so no ended, failed
// or cancelled walk leaves its spot behind; other targets stay.
void dropOwnSpot(Action &action);

// An action with a walking spot of its own, which a cancel or a fail takes away with it.
class OwnSpotAction : public ActionBase {
 public:
  void cancel(Action &action) const override { dropOwnSpot(action); }
  void fail(Action &action) const override {
    dropOwnSpot(action);
    ActionBase::fail(action);
  }
};

// A character no path leads from to any entrance switches to being stuck for ever (one that is
// already stays as it is).
void stuckForeverIfCutOff(Character &character);

// A kind the game does not build yet: settings only; its perform logs and fails.
class UnbuiltAction : public ActionBase {
 public:
  const char *className = "";
  Ko::Bool perform(Action &action) const override;
  Ko::Bool finish(Action &action) const override;
};
