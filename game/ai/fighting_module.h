#pragma once
// What one person needs in a bar brawl: stats, will and fear, the opponent, the attacks, the nine
// fighting states with the current one, and the fight animation playing on the person. Workers
// and residents own one each; a guest fights with its resident's.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
}
class ChrBase;
class Character;
class FightingModule;
struct FightingAttack;

// A module reference: trusted while the module still carries the stored id.
struct FightingModuleRef {
  FightingModule *ptr = nullptr;
  Ko::UID id;

  void set(FightingModule *module);
  void clear() {
    ptr = nullptr;
    id.zero();
  }
  Ko::Bool valid() const;
  FightingModule *get() const { return valid() ? ptr : nullptr; }
};

// One attack a fighter can throw; the list repeats each template `count` times.
struct FightingAttack {
  Ko::UID animation;
  Ko::Int count = 0;
  Ko::Flt damageFactor = 1.0f;
  Ko::Flt duration = 0;  // how long Attacking lasts before the blow lands

  // Version 1 and the end tag "attack"; other versions read only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// The fight animation on the owner: timed ones end after their length, held ones stay.
struct FightingAnimation {
  Ko::UID animation;
  Ko::Flt startTime = 0;  // game clock time units
  Ko::Flt duration = 0;   // 0: held until replaced
  Ko::Byte active = 0;
  Ko::Byte held = 0;
  Ko::Byte frozen = 0;  // the timed end waits (a body being picked up)

  // An animation the owner's skeleton lacks is skipped: custom models may have none of them.
  void play(ChrBase &owner, const Ko::UID &id, Ko::Bool hold);
  void reset();
  void freeze() {
    active = 0;
    frozen = 1;
  }
  void update(Character *owner, FightingModule &module);
  void relink(Character *owner);
  // Version 2 and the end tag "fightingAnimation"; version 1 has no id.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// One of the nine states a fighter stands in.
class FightingState {
 public:
  explicit FightingState(const Ko::Char *own_key) : key(own_key) {}
  virtual ~FightingState() = default;

  virtual void enter(FightingModule &m);
  virtual void reenter(FightingModule &) {}
  virtual void setInterruptingStates() { interruptingStates.clear(); }
  virtual void onTimeout() {}
  virtual void act() {}
  virtual void say() {}
  virtual void checkTimeout();
  virtual void tick();
  // Gives way to the next state when its key is listed here; false otherwise.
  virtual Ko::Bool tryInterrupt(FightingState &next, FightingAttack *carried);
  virtual void flee();
  virtual void joinFight() {}
  virtual void leaveFight() {}

  // The owner's default state name: a worker's work, a guest's wondering or its rented room.
  void restoreDefaultState();
  void pause() { paused = 1; }
  FightingModule *mod() const { return module.get(); }
  Character *owner() const;

  Ko::String key;
  FightingModuleRef module;
  Ko::Flt enterTime = 0;  // game clock time units
  Ko::Flt duration = 0;   // 0: never times out
  Ko::Byte active = 1;
  Ko::Byte canAttack = 0;
  FightingAttack *attack = nullptr;
  Ko::Memc<Ko::String> interruptingStates;
  Ko::Byte paused = 0;

 protected:
  void interruptedBy(std::initializer_list<const Ko::Char *> keys);
  // A bubble of the key one time in n.
  void sayOneIn(const Ko::Char *line, Ko::UInt n);
  void backToReturnState();
  void join();
  void leave();
};

class FightingState_None : public FightingState {
 public:
  FightingState_None() : FightingState(u"fightingState_None") {}
  void enter(FightingModule &m) override;
  void reenter(FightingModule &m) override;
  void setInterruptingStates() override;
  void act() override;
  void joinFight() override { join(); }
};
class FightingState_Defending : public FightingState {
 public:
  FightingState_Defending() : FightingState(u"fightingState_Defending") {}
  void enter(FightingModule &m) override;
  void setInterruptingStates() override;
  void act() override;
  void leaveFight() override { leave(); }
};
class FightingState_Attacking : public FightingState {
 public:
  FightingState_Attacking() : FightingState(u"fightingState_Attacking") {}
  void enter(FightingModule &m) override;
  void setInterruptingStates() override;
  void onTimeout() override;
  void act() override;
  void say() override { sayOneIn(u"attack", 7); }
  void leaveFight() override { leave(); }
};
class FightingState_Dazed : public FightingState {
 public:
  FightingState_Dazed() : FightingState(u"fightingState_Dazed") {}
  void enter(FightingModule &m) override;
  void setInterruptingStates() override;
  void onTimeout() override { backToReturnState(); }
  void say() override { sayOneIn(u"takeDamage", 8); }
  void joinFight() override;
  void leaveFight() override { leave(); }
};
class FightingState_Dodging : public FightingState {
 public:
  FightingState_Dodging() : FightingState(u"fightingState_Dodging") {}
  void enter(FightingModule &m) override;
  void setInterruptingStates() override;
  void onTimeout() override { backToReturnState(); }
  void say() override { sayOneIn(u"dodge", 4); }
  void joinFight() override;
  void leaveFight() override { leave(); }
};
class FightingState_Down : public FightingState {
 public:
  FightingState_Down() : FightingState(u"fightingState_Down") {}
  void enter(FightingModule &m) override;
  void onTimeout() override;
  void say() override { sayOneIn(u"fallDown", 4); }
  void tick() override;
  void flee() override {}

  Ko::Byte groupSet = 0;
  Ko::Byte fallSoundPlayed = 0;
  Ko::Flt fallSoundDelay = 2.0f;
};
class FightingState_GettingUp : public FightingState {
 public:
  FightingState_GettingUp() : FightingState(u"fightingState_GettingUp") {}
  void enter(FightingModule &m) override;
  void onTimeout() override;
  void flee() override {}
};
class FightingState_Fleeing : public FightingState {
 public:
  FightingState_Fleeing() : FightingState(u"fightingState_Fleeing") {}
  void enter(FightingModule &m) override;
  void say() override { sayOneIn(u"flee", 3); }
  void flee() override {}
};
// Switched out of fighting by a script; it carries the defending key and nothing moves it but
// setFightable.
class FightingState_Ignore : public FightingState {
 public:
  FightingState_Ignore() : FightingState(u"fightingState_Defending") {}
  void enter(FightingModule &m) override;
  void tick() override {}
  void flee() override {}
};

class FightingModule {
 public:
  // The eight animations: fall-down, take-damage, dodge, attacks 1 to 4, get-up.
  enum Anim { ANIM_FALL, ANIM_DAMAGE, ANIM_DODGE, ANIM_ATTACK1, ANIM_ATTACK2, ANIM_ATTACK3, ANIM_ATTACK4, ANIM_GETUP };

  FightingModule();
  // A copy points its own states where the original pointed its.
  FightingModule(const FightingModule &other);
  FightingModule &operator=(const FightingModule &other);
  virtual ~FightingModule() = default;

  const Ko::UID *uid() const { return &id; }
  Character *ownerChr() const;
  FightingModule *opponentModule() const { return opponent.get(); }
  // The opponent's owner while the opponent is valid and its state can act.
  Character *activeOpponent() const;
  Ko::Bool currentActive() const { return current && current->active; }
  // Whether it defends against a valid opponent.
  Ko::Bool isDefending() const { return opponent.valid() && current == &defending; }

  void initGuest(Character &guest, Ko::Bool resetAnimation);
  void initWorker(Character &worker);
  void ensureInitialised(Character &who);
  void startFight();
  void stopFight();
  Ko::Bool isFighting() const;
  // The frame: decay while fighting, the state's tick and the animation, by the game step.
  void update();
  void update(Ko::Flt gameStep);
  void attackTick();
  void findOpponent();
  void throwAttack(FightingAttack &entry);
  void strike(FightingAttack *entry);
  void receiveHit(Ko::Flt damage, Ko::Flt attackerFear, FightingModule *attacker);
  void decide();
  void raiseFear(Ko::Flt amount);
  void raiseWill();
  void stopOwner();
  void setFightable(Ko::Bool on);
  void setCalm();
  void clearCalm();
  void setStateByIndex(Ko::Int index);
  // The saved index of the current state; Ignore saves as None.
  Ko::Int stateIndex() const;
  void getUp();

  // The body (version 8) and the end tag "fightingModule".
  Ko::Bool save(Ko::File &f) const;
  virtual Ko::Bool saveBody(Ko::File &f) const;
  // Versions 1 to 8; false, logged, at a wrong tag or a damaged attack list.
  Ko::Bool load(Ko::File &f, Character *who);

  Ko::String name;
  Ko::UID id;
  Ko::UID animationIds[8];
  FightingState_Down down;
  FightingState_Dodging dodging;
  FightingState_GettingUp gettingUp;
  FightingState_Defending defending;
  FightingState_Attacking attacking;
  FightingState_Dazed dazed;
  FightingState_None none;
  FightingState_Fleeing fleeing;
  FightingState_Ignore ignore;
  FightingState *current = &none;
  FightingState *returnState = &none;
  Ko::Memc<FightingAttack> attacks;
  Ko::Byte initialised = 0;
  Ko::Byte statsRandomised = 0;
  Ko::Flt strength = 5.0f;
  Ko::Flt speed = 1.0f;
  Ko::Flt evasion = 0.2f;
  Ko::Flt enduranceMax = 20.0f;
  Ko::Flt endurance = 0;
  Ko::Flt willReset = 0.5f;
  Ko::Flt fearReset = 0.2f;
  Ko::Flt will = 0.5f;
  Ko::Flt fear = 0.2f;
  Ko::Flt willGain = 0.1f;
  Ko::Flt fearGain = 0.14f;
  Ko::Flt fearStat = 1.0f;
  Ko::Flt willDecay = 0.04f;
  Ko::Flt fearDecay = 0.07f;
  Ko::Flt lastAttackTime = 0;  // game clock time units
  Ko::Flt dazeDuration = 0.5f;
  Ko::Byte freshFight = 0;
  ObjRef<Character> owner;
  FightingModuleRef opponent;
  FightingAnimation animation;
  Ko::Flt searchInterval = 0.4f;
  Ko::Flt lastSearchTime = 0;
  Ko::Flt breakRadius = 1.2f;
  Ko::Byte calm = 0;

 private:
  FightingState *stateAt(Ko::Int slot);
  Ko::Int slotOf(const FightingState *state) const;
  Ko::Flt levelFactor() const;
  Ko::Flt factor() const;
};

// The game clock time the states and the module stamp (time units, as float).
Ko::Flt fightNow();

