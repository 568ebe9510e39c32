#pragma once
// Bodies without a mind of their own: chickens about their coop, a horse, bees about their hive,
// a griffon, rats. Each animal points to the one behaviour object of its kind; the world tick
// updates the animal list and removes an animal once its kind's update answers false.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/world/game_obj.h"
#include "game/characters/chr_base.h"
#include "game/base/varible.h"

class Animal;
class GameObject;

// The behaviour of one kind; one prototype a kind, shared by every animal of it.
class AnimalBase {
 public:
  AnimalBase() = default;
  AnimalBase(const AnimalBase &) = delete;
  AnimalBase &operator=(const AnimalBase &) = delete;
  virtual ~AnimalBase() = default;

  // False removes the animal.
  virtual Ko::Bool update(Animal &) const { return true; }
  virtual void setup(Animal &animal) const = 0;

  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Flt reserved = 100;
};

class Animal : public ChrBase {
 public:
  Animal();
  ~Animal();

  using ChrBase::pos;

  // The body, then a colliding actor of the walkers' group at the animals' pace.
  void create(const Ko::Object &object) override;
  // The kind first: its false answer removes the animal before the body moves.
  Ko::Bool update() override;
  Ko::UInt drawPrepare() override;
  void drawBlend() override { particles.drawBlend(); }
  void drawPalette() override { particles.drawPalette(); }
  void drawPalette1() override { particles.drawPalette1(); }

  Ko::Vec pos() const override { return skeleton.root.matrix.pos; }
  // The room of the floor tile under the animal, kept; -1 off the floor.
  Ko::Int roomId() const override;

  // Stores the kind and lets it set the animal up.
  void setKind(const AnimalBase &behaviour);
  // The home while it still carries its id; null otherwise.
  GameObject *homeObject() const;

  const AnimalBase *kind = nullptr;
  Ko::Byte flag = 1;
  Ko::Int animalValue = 0;
  Ko::Game::ObjParticles particles;
  ObjRef<GameObject> home;
  Ko::Map<Ko::String, Varible> variables;
  ObjRef<GameObject> raidTarget;  // a removed target is no target
  Ko::Flt age = 0;          // game hours
  Ko::Flt wanderTimer = 0;  // seconds of game time to the next wander

 private:
  mutable Ko::Int room_ = -1;
};

class Cat : public Animal {};

// The kinds' prototypes. The rat's behaviour is the vermin's (threats).
class Bees : public AnimalBase {
 public:
  void setup(Animal &animal) const override;
  Ko::Bool update(Animal &animal) const override;
};
class Chicken : public AnimalBase {
 public:
  void setup(Animal &animal) const override;
  Ko::Bool update(Animal &animal) const override;
};
class Griffon : public AnimalBase {
 public:
  Griffon() { name = u"griffon"; }
  void setup(Animal &animal) const override;
  Ko::Bool update(Animal &animal) const override;
};
class Horse : public AnimalBase {
 public:
  Horse() { name = u"horse"; }
  void setup(Animal &animal) const override;
  Ko::Bool update(Animal &animal) const override;
};
class Rat : public AnimalBase {
 public:
  Rat() { name = u"rat"; }
  void setup(Animal &animal) const override;
  Ko::Bool update(Animal &animal) const override;
};
extern const Bees BeesKind;
extern const Chicken ChickenKind;
extern const Griffon GriffonKind;
extern const Horse HorseKind;
extern const Rat RatKind;
// The kind of the name ("griffon", "horse", "rat"); null for none.
const AnimalBase *findAnimalKind(const Ko::String &name);

// The world tick's animals; they keep their addresses. The cats' list stays empty.
extern Ko::Memx<Animal> Animals;
extern Ko::Memx<Cat> Cats;

// A new animal of the list, made from the object asset at the point with its kind; a mesh
// variation of 0..2 when asked.
Animal &spawnAnimal(const Ko::UID &objectAsset, const AnimalBase &behaviour, const Ko::Vec &at,
                    Ko::Bool randomVariation);

// At its target (a trap, a raided coop) within half a unit the animal is caught: the target's
// "catch" becomes 1, its look follows and a throw-out task is posted for it.
Ko::Bool caughtAtTarget(Animal &animal);

