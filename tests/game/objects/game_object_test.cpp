/*
 * Checks what a game object takes from its template, mesh and body when it is created, and how it
 * then answers questions about moving, resale, variables, supplies and room access. Tests place
 * objects through the fixture, or fill an Object by hand and pass it to create(), and then read
 * the fields back. Characters are referred to by id, so changing an id stands for someone leaving.
 * Clock, rooms, resources, task board and mesh cache are global, so tests that change the cache,
 * the resale floor or the rooms put them back or empty them at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/graphics/animation.h"
#include "engine/graphics/material.h"
#include "engine/io/filesystem.h"
#include "engine/platform/os/system_linux.h"
#include "engine/graphics/mesh.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "object_fixture.h"
#include "tools/writers/anim_writer.h"
#include "tests/game/characters/test_character.h"

namespace ObjectTest {
namespace {


TEST_F(ObjectWorld, TemplateValuesAndGroupsFromTheAsset) {
  GameObject &g = place(&bigBody, Matrix(Vec(1, 0, 2)),
                        {{u"where", nullptr, -3}, {u"groups", u" tables , Seats "}, {u"price", nullptr, 120},
                         {u"name", u"oakTable"}});
  // The template's -3 is read as 0, while the 4 given to the second object is kept.
  EXPECT_EQ(g.where, 0);
  // The list is split at commas and trimmed, keeping the spelling: " tables , Seats " gives
  // "tables" and "Seats". inGroup ignores case but compares whole names, so "table" does not match
  // "tables".
  ASSERT_EQ(g.groups.count(), 2);
  EXPECT_TRUE(g.groups[0] == u"tables");
  EXPECT_TRUE(g.groups[1] == u"Seats");
  EXPECT_TRUE(g.inGroup(String(u"SEATS")));
  EXPECT_TRUE(g.inGroup(u"Tables"));
  EXPECT_FALSE(g.inGroup(u"table"));
  EXPECT_EQ(g.price, 120);
  EXPECT_TRUE(g.name() == u"oakTable");
  EXPECT_EQ(g.animEnd, -1);
  EXPECT_EQ(g.noShadow, 0);

  // The shadow is switched off by membership of the noShadows group, here the second name in the
  // list, with no value of its own.
  GameObject &shade = place(&bigBody, Matrix(Vec(5, 0, 0)), {{u"groups", u"decor,noShadows"}, {u"where", nullptr, 4}});
  EXPECT_EQ(shade.noShadow, 1);
  EXPECT_EQ(shade.where, 4);
}

TEST_F(ObjectWorld, ItsColourIsTheFirstPartsMaterialColour) {
  // The hand-made meshes are referenced while Meshes is the active cache; the previous cache is
  // kept to be put back at the end.
  _Cache *const saved = MeshAssetServices.meshes;
  MeshAssetServices.meshes = &Meshes;
  Material tint;
  tint.params[0] = 0.25f, tint.params[1] = 0.5f, tint.params[2] = 0.75f, tint.params[3] = 1;
  Mesh painted, bare;
  painted.lod0.parts.setNum(2);
  painted.lod0.parts[0].material(0).set(&tint);

  Object o;
  fill(o, nullptr, Matrix(Vec()), {});
  o.mesh.set(&painted);
  GameObject &g = GameObjects.New();
  g.create(o);
  EXPECT_EQ(g.colour, Vec4(0.25f, 0.5f, 0.75f, 1));

  // A mesh without parts, or a first part without a material, leaves no colour of its own.
  o.mesh.set(&bare);
  // The same object is created again, so the colour from the first round must be reset and not
  // merely left unset.
  g.create(o);
  EXPECT_EQ(g.colour, Vec4());
  painted.lod0.parts[0].material(0).clear();
  o.mesh.set(&painted);
  g.create(o);
  EXPECT_EQ(g.colour, Vec4());
  // The mesh reference is released while the cache it was set under is still active, and before
  // the local meshes go out of scope.
  o.mesh.clear();
  MeshAssetServices.meshes = saved;
}

TEST_F(ObjectWorld, ASkinnedMeshBindsItsSkeletonAndTheTemplateAnimationsLength) {
  _Cache *const saved = MeshAssetServices.meshes;
  MeshAssetServices.meshes = &Meshes;
  Skeleton bones;
  bones.setBoneNum(1);
  std::strcpy(bones.bones[0].name, "Lid");
  bones.bones[0].parent = BoneNone;
  Mesh chest;
  chest.skeleton = &bones;

  // The "animation" template value names an animation file by its id.
  UID opening;
  opening.i[0] = 7, opening.i[1] = 8, opening.i[2] = 9, opening.i[3] = 10;
  Animation open;
  open.duration = 2.5f;
  // The animation's bone carries the same name as the skeleton's only bone, "Lid".
  open.getBone("Lid", 0, 0, 0);
  File f;
  // The file's name is the text form of the id, which is how the template value leads to it. The
  // id in missing differs in its last number and gets no file.
  ASSERT_TRUE(f.write(opening.toText()));
  AnimWriter::Write(f, 10, open);
  ASSERT_TRUE(f.close());
  UID missing = opening;
  missing.i[3] = 11;

  // The length tells the cases apart: 2.5 for a loaded animation, 0 for a named one whose file is
  // absent, -1 when the template names none. Without a mesh no skeleton is bound, and the length
  // is 0 although the file exists.
  struct Case {
    Mesh *mesh;
    const UID *animation;
    Bool bound;
    Flt animEnd;
  } cases[] = {
      {&chest, &opening, true, 2.5f}, {&chest, &missing, true, 0}, {&chest, nullptr, true, -1}, {nullptr, &opening, false, 0}};
  for (const Case &c : cases) {
    Object o;
    fill(o, nullptr, Matrix(Vec(1, 0, 2)), {});
    if (c.animation) {
      ObjParam param;
      param.setID(*c.animation);
      param.name = u"animation";
      o.addParam(param);
    }
    if (c.mesh) o.mesh.set(c.mesh);
    GameObject &g = GameObjects.New();
    g.create(o);
    EXPECT_EQ(g.skeleton.skeleton != nullptr, c.bound);
    EXPECT_EQ(g.skeleton.bones.count(), c.bound ? 1 : 0);
    EXPECT_EQ(g.animEnd, c.animEnd);
    if (c.bound) {
      // The root already stands at the object's position after create(), with no update in
      // between.
      EXPECT_EQ(g.skeleton.root.matrix.pos, Vec(1, 0, 2));
    }
    o.mesh.clear();
  }
  // The objects go before the local skeleton and mesh they were created from, and before the cache
  // is switched back.
  GameObjects.clear();
  FDelFile(opening.toText());
  MeshAssetServices.meshes = saved;
}

TEST_F(ObjectWorld, ActorOnlyWithABodyInGroupTwoKinematicAndCollidingAsAnObstacle) {
  // Without a physics body in the template no actor is made, so code working on any object has to
  // check actor.is() first.
  GameObject &bodiless = place(nullptr, Matrix(Vec()), {{u"groups", u"decor"}});
  EXPECT_FALSE(bodiless.actor.is());

  GameObject &plain = place(&bigBody, Matrix(Vec(0, 0, 3)), {});
  ASSERT_TRUE(plain.actor.is());
  EXPECT_EQ(plain.actor.group(), 2);
  EXPECT_TRUE(plain.actor.kinematic());
  EXPECT_TRUE(plain.actor.collision());
  EXPECT_EQ(plain.actor.obj(), static_cast<Game::Obj *>(&plain));
  EXPECT_NEAR(Dist(plain.pos(), Vec(0, 0, 3)), 0, 1e-5f);

  // An obstacle value of 0 turns collision off. An absent value acts like 1, as the plain object
  // above shows.
  GameObject &rug = place(&bigBody, Matrix(Vec(0, 0, 6)), {{u"obstacle", nullptr, 0}});
  EXPECT_FALSE(rug.actor.collision());
  GameObject &wall = place(&bigBody, Matrix(Vec(0, 0, 9)), {{u"obstacle", nullptr, 1}});
  EXPECT_TRUE(wall.actor.collision());

  // activate() hands the body over to the simulation by ending its kinematic state, and
  // deactivate() takes it back.
  plain.activate();
  EXPECT_FALSE(plain.actor.kinematic());
  plain.deactivate();
  EXPECT_TRUE(plain.actor.kinematic());
}

TEST_F(ObjectWorld, EachObjectGetsAFreshNonZeroId) {
  GameObject &a = place(u"decor", Vec(0, 0, 0));
  GameObject &b = place(u"decor", Vec(3, 0, 0));
  EXPECT_TRUE(a.id().valid());
  EXPECT_TRUE(b.id().valid());
  EXPECT_FALSE(a.id() == b.id());
}

TEST_F(ObjectWorld, ResaleValueFallsWithTheDaysToTheTavernsFloor) {
  GameObject &g = place(u"decor", Vec());
  g.purchasePrice = 200;
  g.purchaseDay = 0;
  struct Case {
    Int day;
    Flt condition;
    // With 200 paid, two days cost 20, which fits 5% of the price a day. Day 15 reaches 50, a
    // quarter of the price, and day 30 stays there. Condition matters only at zero: 0 makes the
    // object worthless, while 0.5 still gives the full 180.
    Flt value;
  } cases[] = {{0, 100, 200}, {2, 100, 180}, {15, 100, 50}, {30, 100, 50}, {2, 0, 0}, {2, 0.5f, 180}};
  for (const Case &c : cases) {
    gameClock.day = c.day;
    g.condition = c.condition;
    EXPECT_FLOAT_EQ(g.resaleValue(), c.value) << "day " << c.day << " condition " << c.condition;
  }
  // The floor is a percentage of the purchase price: 40% of 200 is 80. It is set back to 25
  // afterwards because tavernState is shared between tests.
  tavernState.minResalePercent = 40;
  gameClock.day = 30;
  g.condition = 100;
  EXPECT_FLOAT_EQ(g.resaleValue(), 80);
  tavernState.minResalePercent = 25;
}

TEST_F(ObjectWorld, CanBeMovedGivesTheFirstReasonThatHolds) {
  TestCharacter sitter, user;
  sitter.setId(UID(1, 1, 1, 1));
  user.setId(UID(2, 2, 2, 2));
  // Starting at -1 shows that canBeMoved() writes the reason on success too, where it becomes
  // MOVE_OK.
  Int reason = -1;

  GameObject &free = place(u"decor", Vec());
  EXPECT_TRUE(free.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_OK);
  EXPECT_TRUE(free.canBeMovedNow());

  GameObject &locked = place(u"decor", Vec(3, 0, 0));
  locked.canSell = 0;
  EXPECT_FALSE(locked.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_NOT_SELLABLE);

  GameObject &bench = chair(Vec(6, 0, 0));
  bench.seats[0].user.set(&sitter);
  EXPECT_FALSE(bench.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_SEAT_OCCUPIED);
  EXPECT_FALSE(bench.canBeMovedNow());
  // The sitter left: its id is gone, so the seat is free again.
  sitter.setId(UID(9, 9, 9, 9));
  EXPECT_TRUE(bench.canBeMoved(reason));

  GameObject &busy = place(u"decor", Vec(9, 0, 0));
  // A single entry in users is enough for this object to report MOVE_FULL.
  busy.users.New().set(&user);
  EXPECT_FALSE(busy.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_FULL);
  EXPECT_FALSE(busy.canBeMovedNow());

  GameObject &burning = place(u"decor", Vec(12, 0, 0));
  burning.var(String(u"OnFire")).set(true);
  EXPECT_FALSE(burning.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_ON_FIRE);
  EXPECT_FALSE(burning.canBeMovedNow());

  // A worker holds a task attached to it; one that has gone does not.
  if (!taskRegistry.count()) buildTaskRegistry();
  Task &repair = taskManager.post(**taskRegistry.find(String(u"repair")));
  // Attaching the task does not block the move by itself; it takes an assigned worker whose id can
  // still be found.
  repair.attachToObject(&free);
  EXPECT_TRUE(free.canBeMoved(reason));
  repair.assignedWorker.set(&user);
  EXPECT_FALSE(free.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_WORKER_ON_TASK);
  user.setId(UID(8, 8, 8, 8));
  EXPECT_TRUE(free.canBeMoved(reason));
  // The worker gets its old id back, so its task counts again. The override is then tried on the
  // object that may not be sold, and it answers before that reason does.
  user.setId(UID(2, 2, 2, 2));
  objectHooks.editingOverride = [] { return true; };
  EXPECT_TRUE(locked.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_EDITING);
  // The board is emptied while the objects and the worker its task refers to still exist.
  taskManager.clear();
}

// A variable reached by a plain text is the one a String reaches: found whatever the case,
// made when absent, and left under the spelling asked last, as the String look-up leaves it.
TEST_F(ObjectWorld, AVariableByTextIsTheOneByString) {
  GameObject &byText = place(u"decor", Vec(0, 0, 0));
  GameObject &byString = place(u"decor", Vec(3, 0, 0));
  for (GameObject *g : {&byText, &byString}) {
    g->var(String(u"update")).set(Flt(5));
    g->var(String(u"Flames")).set(Int(2));
  }
  // Writes key, name and value of each entry in map order, so a difference in spelling or order
  // shows up as well as one in value.
  auto state = [](const GameObject &g) {
    std::string s;
    for (Int i = 0; i < g.vars.count(); ++i)
      s += Platform::ToUtf8(g.vars.key(i)()) + "/" + Platform::ToUtf8(g.vars[i].name()) + "=" +
           std::to_string(g.vars[i].asFloat()) + " ";
    return s;
  };
  // The names run on from one another: update goes 5 to 6, UPDATE takes the same entry to 7,
  // flames goes 2 to 3, fresh is made new and Fresh finds it again. That leaves three entries.
  for (const Char *name : {u"update", u"UPDATE", u"flames", u"fresh", u"Fresh"}) {
    SCOPED_TRACE(Platform::ToUtf8(name));
    Varible &a = byText.var(name);
    Varible &b = byString.var(String(name));
    EXPECT_EQ(a.asFloat(), b.asFloat());
    a.set(a.asFloat() + 1);
    b.set(b.asFloat() + 1);
    EXPECT_EQ(state(byText), state(byString));
  }
  EXPECT_EQ(byText.vars.count(), 3);
  EXPECT_EQ(byText.var(u"update").asFloat(), Flt(7));
}

// The fire and flames the frame reads on each object follow every change of the names, made
// through the object or on its map directly, and a copy reads its own entries.
TEST_F(ObjectWorld, TheFramesVariablesFollowTheMapsEntries) {
  GameObject &g = place(u"decor", Vec(0, 0, 0));
  struct Step {
    const char *what;
    void (*change)(GameObject &);
    Bool burning;
  };
  // The steps build on each other on one object. Clearing the map and removing the key matter
  // most: an entry remembered from before would no longer exist, and the fire test must give false
  // instead of reading it.
  const Step steps[] = {
      {"none yet", [](GameObject &) {}, false},
      {"added on the map", [](GameObject &o) { o.vars.getOrCreate(String(u"ONFIRE"))->set(true); }, true},
      {"put out", [](GameObject &o) { o.vars.find(String(u"onFire"))->set(false); }, false},
      {"lit again", [](GameObject &o) { o.var(String(u"onFire")).set(true); }, true},
      {"map cleared", [](GameObject &o) { o.vars.clear(); }, false},
      {"made by the text", [](GameObject &o) { o.var(u"onfire").set(true); }, true},
      {"key removed", [](GameObject &o) { o.vars.removeKey(String(u"onFire")); }, false},
      {"made by the fire test", [](GameObject &o) { o.var(ObjectVars::OnFire).set(true); }, true},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    step.change(g);
    EXPECT_EQ(g.varBool(ObjectVars::OnFire), step.burning);
    EXPECT_EQ(g.varBool(ObjectVars::OnFire), g.varBool(u"onFire"));
  }

  // The flames entry is the String look-up's one, left under its spelling as that one leaves it.
  g.var(String(u"FLAMES")).set(Int(3));
  Varible &flames = g.var(ObjectVars::Flames);
  EXPECT_EQ(&flames, g.vars.find(String(u"flames")));
  EXPECT_TRUE(flames.name == u"flames");
  EXPECT_EQ(flames.asInt(), 3);

  ObjectVars copy(g.vars), assigned;
  // The target of the assignment already has an onFire entry of its own, set to false and looked
  // up once, so the assignment must make it follow the new entry.
  assigned.getOrCreate(String(u"onFire"))->set(false);
  EXPECT_FALSE(assigned.findHot(ObjectVars::OnFire)->asBool());
  assigned = g.vars;
  for (ObjectVars *v : {&copy, &assigned}) {
    EXPECT_EQ(v->findHot(ObjectVars::OnFire), v->find(String(u"onFire")));
    // The value alone would not reveal a copy that still pointed into the source's map, as both
    // are true; the addresses must differ.
    EXPECT_NE(v->findHot(ObjectVars::OnFire), g.vars.find(String(u"onFire")));
    EXPECT_TRUE(v->findHot(ObjectVars::OnFire)->asBool());
  }
}

TEST_F(ObjectWorld, ATableCannotMoveWhileALinkedChairIsTaken) {
  TestCharacter sitter;
  sitter.setId(UID(1, 1, 1, 1));
  GameObject &table = place(u"tables", Vec(0, 0, 0.8f));
  GameObject &seat = chair(Vec());
  // The link has to exist before the table can know of the chair; here linkSeats() finds the table
  // 0.8 along z.
  ASSERT_EQ(seat.linkSeats(), &table);
  Int reason = -1;
  EXPECT_TRUE(table.canBeMoved(reason));
  seat.seats[0].user.set(&sitter);
  // Nobody uses the table itself: the reason comes from the linked chair's seat.
  EXPECT_FALSE(table.canBeMoved(reason));
  EXPECT_EQ(reason, MOVE_SEAT_OCCUPIED);
  EXPECT_FALSE(table.canBeMovedNow());
}

TEST_F(ObjectWorld, StorageQueriesAndRoomUse) {
  GameObject &g = place(u"lights", Vec());
  // With no supply storage at all the object counts as supplied, although the amount is 0. Once
  // the storage exists, an empty one makes hasSupply() false, while the second supply, still
  // absent, stays true.
  EXPECT_TRUE(g.hasSupply());
  EXPECT_FALSE(g.hasSupplyPart());
  EXPECT_EQ(g.supplyAmount(), 0);
  Storage &supply = *g.storages.getOrCreate(STORAGE_SUPPLY);
  supply.allowed.add(String(u"candles"));
  EXPECT_FALSE(g.hasSupply());
  EXPECT_TRUE(g.hasSecondSupply());
  supply.items.New().value = 7;
  EXPECT_TRUE(g.hasSupply());
  EXPECT_EQ(g.supplyAmount(), 7);
  ASSERT_EQ(g.storageKeys(STORAGE_SUPPLY).count(), 1);
  EXPECT_EQ(g.storageKeys(STORAGE_STOCK).count(), 0);

  // A placed light gets five of the first resource its supply accepts; a resource the catalogue
  // lacks gives nothing.
  supply.items.clear();
  // The limit of 20 leaves room for the five units given below.
  supply.stackLimit = 20;
  supply.accepted.add(String(u"wax"));
  // "wax" is accepted but not in the catalogue, so this first call adds nothing. The list is then
  // replaced, because only its first resource is considered.
  g.registerGroupRoles();
  EXPECT_EQ(supply.items.count(), 0);
  BaseResources &candles = *scenario.resources.getOrCreate(String(u"candles"));
  candles.key = u"candles";
  supply.accepted.clear();
  supply.accepted.add(String(u"candles"));
  g.registerGroupRoles();
  ASSERT_EQ(supply.items.count(), 1);
  EXPECT_EQ(std::string(String8(supply.items[0].key)()), "candles");
  EXPECT_EQ(supply.items[0].value, 5);
  // The five units arrive as one portion of quality 2, not as five separate ones.
  ASSERT_EQ(supply.items[0].contents.count(), 1);
  EXPECT_EQ(supply.items[0].contents[0].quality, 2);
  scenario.resources.clear();

  Guest guest;
  TestCharacter worker;
  worker.setId(UID(6, 0, 0, 0));
  g.room = 2;
  // A room number that finds no room does not restrict anyone. The same number refuses the guest
  // below, once room 2 exists with access 2.
  EXPECT_TRUE(g.canUseInRoom(guest));  // no such room
  // Rooms whose access is their id.
  for (Int kind : {0, 1, 2, 3, 4}) {
    Room &r = *Rooms(kind);
    r.id = kind;
    r.access = kind;
  }
  for (Int kind : {0, 1, 2, 3, 4}) {
    g.room = kind;
    // Guests may use objects in rooms of access 0 and 1, and the worker also in those of access 2;
    // 3 and 4 refuse both.
    EXPECT_EQ(g.canUseInRoom(guest), kind < 2) << kind;
    EXPECT_EQ(g.canUseInRoom(worker), kind < 3) << kind;
  }
  Rooms.freeAll();
}
}  // namespace
}  // namespace ObjectTest
