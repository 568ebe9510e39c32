/*
 * Creates the animals and steers them by kind. spawnAnimal adds one to Animals, builds its body,
 * places it and calls setKind, whose setup gives it pace, animations or particles. On each update
 * the kind decides first, ordering moves through moveTo or ending the animal with false; only then
 * does the body move. The kind objects are const and shared, so timers, home and target live in
 * the Animal.
 */
#include "game/characters/animal.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/threats.h"
#include "game/base/game_clock.h"
#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"

using namespace Ko;

Memx<Animal> Animals(32);
Memx<Cat> Cats(32);

const Bees BeesKind{};
const Chicken ChickenKind{};
const Griffon GriffonKind{};
const Horse HorseKind{};
const Rat RatKind{};

namespace {
namespace Anim = AssetIds::Animation;

// The three moves of a walking kind; a skeleton without them ends the program.
void BindMoves(Animal &a, const UID &walk, const UID &run, const UID &idle) {
  // A body without a skeleton keeps its moves unbound.
  if (!a.skeleton.skeleton) return;
  a.animSet.walk = a.skeleton.getSkelAnim(walk);
  a.animSet.run = a.skeleton.getSkelAnim(run);
  a.animSet.idle = a.skeleton.getSkelAnim(idle);
}

void SetPace(Animal &a, Flt speed) { a.baseSpeed = a.speed = speed; }

// Where a coop or hive is used: its first animal point, else its position.
Vec UsePoint(GameObject &home) { return home.animalPos(); }

// A square around the centre, not a circle: range 3 allows 3 along both x and z, about 4.2 away at
// the corners.
Vec Offset(Flt range) { return Vec(Random.randomFloat(-range, range), 0, Random.randomFloat(-range, range)); }

struct Roaming {
  Flt ownRange;
  Flt homeRange;
  Bool homeUsePoint;  // the use point, else the home's position
};

// Age and the wander countdown: half the time about itself, else about its home.
void Roam(Animal &a, const Roaming &r) {
  a.age += gameClock.frameHours;
  a.wanderTimer -= gameClock.frameTime;
  if (a.wanderTimer > 0) return;
  restartCountdown(a.wanderTimer, Random.randomFloat(3, 10));
  // The countdown has already restarted, so an animal without a home that draws the other half
  // gets no new move until the next one.
  if (Random(2u) == 0) {
    a.moveTo(a.pos() + Offset(r.ownRange));
  } else if (GameObject *home = a.homeObject()) {
    const Vec centre = r.homeUsePoint ? UsePoint(*home) : home->pos();
    a.moveTo(centre + Offset(r.homeRange));
  }
}

}  // namespace

Bool caughtAtTarget(Animal &a) {
  GameObject *target = a.raidTarget.get();
  // A distance of exactly 0.5 is not yet a catch.
  if (!target || Dist(target->pos(), a.pos()) >= 0.5f) return false;
  target->vars.getOrCreate(String(u"catch"))->set(1.0f);
  target->updateLook();
  // Without a registered "throwOut" task nothing is posted, but the catch still counts and the
  // caller still gets true.
  if (const TaskBase *const *kind = taskRegistry.find(String(u"throwOut"))) taskManager.post(**kind).attachToObject(target);
  return true;
}

// A random first wait keeps animals created together from all wandering at the same moment.
Animal::Animal() { wanderTimer = Random.randomFloat(5, 10); }

Animal::~Animal() { variables.clear(); }

void Animal::create(const Object &object) {
  ChrBase::create(object);
  controller.actor.group(1).collision(true);
  // A starting pace only: setKind runs later in spawnAnimal, and a kind that sets its own pace
  // replaces it.
  baseSpeed = speed = 0.6f;
}

Bool Animal::update() {
  // An animal without a kind skips this and still moves its body.
  if (kind && !kind->update(*this)) return false;
  catchFall();
  return ChrBase::update();
}

UInt Animal::drawPrepare() {
  UInt stages = ChrBase::drawPrepare();
  if (particles.effect) stages |= particles.drawPrepare();
  return stages;
}

Int Animal::roomId() const {
  const FloorTile *tile = FloorTiles.find(CellKey::fromPosition(pos()));
  // room_ is mutable so that this const method can keep the latest answer.
  room_ = tile ? tile->roomId() : -1;
  return room_;
}

void Animal::setKind(const AnimalBase &behaviour) {
  // Only the address is kept, so the behaviour must outlive the animal, as the global prototypes
  // do.
  kind = &behaviour;
  behaviour.setup(*this);
}

GameObject *Animal::homeObject() const { return home.get(); }

void Chicken::setup(Animal &a) const {
  BindMoves(a, Anim::animal_chickenWalk, Anim::animal_chickenRun, Anim::animal_chickenIdle);
  a.animalValue = 200;
  SetPace(a, 0.6f);
}

Bool Chicken::update(Animal &a) const {
  // Comes before the night check, so from hour 0 to 5 the order to go home is the later one.
  Roam(a, Roaming{3, 3, true});
  // From midnight to six the chickens go home to roost.
  if (gameClock.hour() / 6 == 0 && a.moveState != MOVE_FOLLOWING)
    if (GameObject *home = a.homeObject()) a.moveTo(UsePoint(*home));
  return true;
}

void Griffon::setup(Animal &a) const {
  BindMoves(a, Anim::animal_griffonWalk, Anim::animal_griffonRun, Anim::animal_griffonIdle);
  SetPace(a, 3.6f);
}

Bool Griffon::update(Animal &a) const {
  Roam(a, Roaming{3, 8, false});
  // False on the very update that makes the catch, so the animal is removed and does not report it
  // again.
  return !caughtAtTarget(a);
}

void Horse::setup(Animal &a) const {
  BindMoves(a, Anim::animal_horseWalk, Anim::animal_horseRun, Anim::animal_horseIdle);
  SetPace(a, 1.0f);
}

Bool Horse::update(Animal &a) const {
  Roam(a, Roaming{10, 8, false});
  if (caughtAtTarget(a)) return false;
  static const UID fidgets[5] = {Anim::animal_horseIdle, Anim::animal_horseFidget1, Anim::animal_horseFidget2,
                                 Anim::animal_horseFidget3, Anim::animal_horseFidget4};
  // One chance in 400 per update, not per second. The idle is among the five, so some draws show
  // no special fidget.
  if (Random(400u) == 0 && a.skeleton.skeleton) a.playAnimation(fidgets[Random(5u)], 0.5f, false);
  return true;
}

void Bees::setup(Animal &a) const {
  SetPace(a, 3.0f);
  CacheRef<Object> swarm(AssetIds::Object::animal_beeSwarm);
  a.particles.create(*swarm);
  a.particles.pos(a.pos() + Vec(0, 1, 0));
  // Replaces the longer first wait of 5 to 10 that the constructor drew.
  a.wanderTimer = Random.randomFloat(1, 2);
}

// Does not use Roam: the age stays as it is, and each move goes to the hive's use point. The
// particles are placed anew on each update because they have to follow the body, one unit above
// it.
Bool Bees::update(Animal &a) const {
  a.particles.pos(a.pos() + Vec(0, 1, 0));
  a.particles.update();
  a.wanderTimer -= gameClock.frameTime;
  if (a.wanderTimer <= 0) {
    if (GameObject *home = a.homeObject()) a.moveTo(UsePoint(*home));
    restartCountdown(a.wanderTimer, Random.randomFloat(1, 2));
  }
  return true;
}

// What the rats do comes with the vermin.
void Rat::setup(Animal &a) const { setupRat(a); }
Bool Rat::update(Animal &a) const { return updateRat(a); }

// Bees and chickens set no name and are not in this list, so "chicken" gives null.
const AnimalBase *findAnimalKind(const String &name) {
  for (const AnimalBase *kind : {static_cast<const AnimalBase *>(&GriffonKind), static_cast<const AnimalBase *>(&HorseKind),
                                 static_cast<const AnimalBase *>(&RatKind)})
    if (kind->name == name) return kind;
  return nullptr;
}

Animal &spawnAnimal(const UID &objectAsset, const AnimalBase &behaviour, const Vec &at, Bool randomVariation) {
  Animal &animal = Animals.New();
  CacheRef<Object> asset(objectAsset);
  // The body comes before the position and the kind, because setup may read both: BindMoves needs
  // the skeleton, and the bees place their swarm from pos().
  animal.create(*asset);
  if (randomVariation) animal.meshVariation = Random(0, 2);
  animal.pos(at);
  animal.setKind(behaviour);
  return animal;
}

Animal &Guest::spawnHorse() {
  const Flt x = Flt(Random(-15, 15));
  const Flt z = Flt(Random(-15, 15));
  const Vec at(x, 0.1f, z);
  // The result is dereferenced unchecked, which relies on the Horse constructor setting exactly
  // this name.
  return spawnAnimal(AssetIds::Object::animal_horse, *findAnimalKind(String(u"horse")), at, true);
}

