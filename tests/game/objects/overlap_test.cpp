/*
 * Places tables, chairs, walls and characters in a physics world and checks which of them the
 * overlap queries return. The free functions search a sphere, box or point, while findOverlap and
 * findOverlappingInGroup start from an object's own body. The cases settle what each query leaves
 * out: an ignored table with its seats, rugs, building groups or the asking object itself. The
 * last test moves objects during a simulation step and starts one query inside another's callback.
 */
#include <gtest/gtest.h>

#include "game/objects/game_object.h"
#include "game/objects/overlap.h"
#include "object_fixture.h"
#include "tests/game/characters/test_character.h"

namespace ObjectTest {
namespace {

TEST_F(ObjectWorld, SphereAroundAnIgnoredTableSkipsItsOwnSeats) {
  GameObject &mine = place(u"tables", Vec(0, 0, 0.8f));
  GameObject &theirs = place(u"tables", Vec(1.5f, 0, 0.8f));
  GameObject &myChair = chair(Vec());
  GameObject &theirChair = chair(Vec(1.5f, 0, 0));
  ASSERT_EQ(myChair.linkSeats(), &mine);
  ASSERT_EQ(theirChair.linkSeats(), &theirs);

  // The chair lies within the sphere, but it is linked to the ignored table and is skipped along
  // with it. The links made by linkSeats above are therefore needed for this result.
  EXPECT_EQ(findObjectInSphere(Vec(), &mine, String(u"Seats"), 0.3f), nullptr);
  EXPECT_EQ(findObjectInSphere(Vec(), nullptr, String(u"Seats"), 0.3f), &myChair);
  // Centred at 0.75 with radius 1.2, the sphere reaches both chairs, at x 0 and 1.5. Ignoring one
  // table drops only the chair linked to it.
  EXPECT_EQ(findObjectInSphere(Vec(0.75f, 0, 0), &mine, String(u"Seats"), 1.2f), &theirChair);
  EXPECT_EQ(findObjectInSphere(Vec(0, 0, 0.8f), &mine, String(u"tables"), 0.3f), nullptr);
  EXPECT_EQ(findObjectInSphere(Vec(5, 0, 5), nullptr, String(), 0.3f), nullptr);
}

TEST_F(ObjectWorld, RugsNeverComeBack) {
  GameObject &rug = place(&bigBody, Matrix(Vec(0, -0.45f, 0)), {{u"groups", u"rugs,decor"}, {u"obstacle", nullptr, 0}});
  GameObject &stool = place(u"decor", Vec(0, 0.5f, 0), true);
  // The box reaches the rug below and the stool above, so returning the stool shows that the rug
  // is passed over instead of ending the search.
  EXPECT_EQ(findObjectInBox(Vec(0, 0, 0), 0.6f, String(), false), &stool);
  EXPECT_EQ(findObjectInBox(Vec(0.4f, -0.45f, 0.4f), 0.05f, String(), false), nullptr);
  EXPECT_EQ(findObjectInSphere(Vec(0.4f, -0.45f, 0.4f), nullptr, String(u"rugs"), 0.05f), nullptr);
  // The plain lists still hold it.
  Memc<GameObject *> all = findObjectsInSphere(Vec(0.4f, -0.45f, 0.4f), 0.05f);
  ASSERT_EQ(all.count(), 1);
  EXPECT_EQ(all[0], &rug);
}

TEST_F(ObjectWorld, CharactersInASphere) {
  TestCharacter caller, other, far;
  caller.standAt(Vec(0, 0, 0));
  other.standAt(Vec(1, 0, 0));
  far.standAt(Vec(9, 0, 0));
  place(u"decor", Vec(0, 0, 1));  // objects are not characters

  Memc<Character *> near = findCharactersInSphere(Vec(), nullptr, 1.5f);
  ASSERT_EQ(near.count(), 2);
  // The order of the found characters is not part of the contract, so both orders pass.
  EXPECT_TRUE((near[0] == &caller && near[1] == &other) || (near[0] == &other && near[1] == &caller));
  Memc<Character *> others = findCharactersInSphere(Vec(), &caller, 1.5f);
  ASSERT_EQ(others.count(), 1);
  EXPECT_EQ(others[0], &other);
}

TEST_F(ObjectWorld, NarrowBoxesLeaveOutTheBuildingGroups) {
  for (Int group : {4, 5, 6}) {
    // Walls go to x 40, 50 and 60, so no query can meet the wall of another round.
    GameObject &wall = place(u"walls", Vec(Flt(group) * 10, 0, 0));
    wall.actor.group(group);
    EXPECT_EQ(findObjectInBox(Vec(Flt(group) * 10, 0, 0), 0.4f, String(), true), nullptr) << group;
    EXPECT_EQ(findObjectInBox(Vec(Flt(group) * 10, 0, 0), 0.4f, String(), false), &wall) << group;
  }
  GameObject &crate = place(u"decor", Vec(0, 0, 20));
  // The flag drops the building groups only; an ordinary object is still found with it set.
  EXPECT_EQ(findObjectInBox(Vec(0, 0, 20), 0.4f, String(), true), &crate);
}

TEST_F(ObjectWorld, AnObjectAloneOverlapsNothing) {
  GameObject &alone = place(u"decor", Vec());
  EXPECT_EQ(alone.findOverlap(MaskAll), nullptr);
  EXPECT_EQ(alone.findOverlappingInGroup(String()), nullptr);

  GameObject &wall = place(u"walls", Vec(0.9f, 0, 0));
  wall.actor.group(4);
  EXPECT_EQ(alone.findOverlap(MaskAll), static_cast<Game::Obj *>(&wall));
  // The mask has one bit for each actor group. The wall is in group 4, so a mask with only bit 2
  // misses it.
  EXPECT_EQ(alone.findOverlap(1u << 2), nullptr);
  EXPECT_EQ(alone.findOverlappingInGroup(String(u"walls")), &wall);
  EXPECT_EQ(alone.findOverlappingInGroup(String(u"tables")), nullptr);
  EXPECT_EQ(findCutAtPoint(Vec(0.9f, 0, 0), 0.1f, 1u << 4), static_cast<Game::Obj *>(&wall));

  // A turned, scaled object covers its scaled, turned box.
  Matrix turned(Vec(0, 0, 10));
  turned.setRotateY(0.7853982f);
  static_cast<Matrix3 &>(turned).scale(2.0f);
  GameObject &big = place(&bigBody, turned, {});
  EXPECT_FLOAT_EQ(big.scale, 2);
  GameObject &probe = place(u"decor", Vec(0, 0, 11.3f), true);
  EXPECT_EQ(big.findOverlap(MaskAll), static_cast<Game::Obj *>(&probe));
  probe.pos(Vec(0, 0, 11.7f));  // past the corner
  EXPECT_EQ(big.findOverlap(MaskAll), nullptr);
}

// Asks again from inside a report.
class Nested : public PhysCutsCallback {
 public:
  Bool hit(ActorInfo &) override {
    // The inner sphere lies around the second object, away from the crate that triggers the
    // report, so each outer hit should add exactly one.
    inner += findObjectsInSphere(Vec(0, 0, 5), 0.3f).count();
    ++outer;
    return true;
  }
  Int outer = 0, inner = 0;
};

TEST_F(ObjectWorld, QueriesSeeMovesAtOnceAndMayNest) {
  GameObject &crate = place(u"decor", Vec());
  place(u"decor", Vec(0, 0, 5));
  crate.pos(Vec(3, 0, 0));
  EXPECT_EQ(findObjectInSphere(Vec(3, 0, 0), nullptr, String(), 0.2f), &crate);
  EXPECT_EQ(findObjectInSphere(Vec(), nullptr, String(), 0.2f), nullptr);

  // Also while a step runs: the moves made meanwhile are seen.
  Physics.startSimulation(1.0f / 60);
  crate.pos(Vec(6, 0, 0));
  EXPECT_EQ(findObjectInSphere(Vec(6, 0, 0), nullptr, String(), 0.2f), &crate);
  EXPECT_EQ(findObjectInSphere(Vec(3, 0, 0), nullptr, String(), 0.2f), nullptr);
  Physics.stopSimulation();
  // Ending the step must not put back the place the crate had when the step began.
  EXPECT_NEAR(Dist(crate.pos(), Vec(6, 0, 0)), 0, 1e-5f);
  crate.pos(Vec(3, 0, 0));

  Nested nested;
  Physics.cuts(Ball(0.2f, Vec(3, 0, 0)), nested, MaskAll);
  EXPECT_EQ(nested.outer, 1);
  EXPECT_EQ(nested.inner, 1);
}
}  // namespace
}  // namespace ObjectTest
