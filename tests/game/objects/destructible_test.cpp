/*
 * Breaks furniture made from a unit box mesh and checks the pieces, the fire and the saved records
 * that come of it. breakable() puts an object on the box mesh and Break() drives its condition to
 * zero, which shatters an object of the destructible group into destructible.pieces; Centres() and
 * Burning() read those back. The object lists, the clock, the random seed and the tavern fire are
 * globals, so a test sets what it depends on before the break. The record tests write to a memory
 * file and load the bytes whole, cut or altered.
 */
#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_data.h"
#include "engine/physics/destruct_mesh.h"
#include "game/objects/debris.h"
#include "game/objects/object_groups.h"
#include "game/tavern/tavern_fire.h"
#include "game/world/mesh_pieces.h"
#include "object_work_fixture.h"
#include "support/file_bytes.h"

namespace FurnitureTest {
namespace {

// A closed box as six quads facing out.
void BoxMesh(Mesh &mesh, const Box &box) {
  // Four vertices to a face, 24 in all: three faces with different normals meet at a corner of the
  // box, so they cannot share its vertex.
  MeshBase m(24, 0, 0, 6, VTX_NRM | QUAD_IND);
  const Vec axes[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  const Vec c = box.center(), h = (box.max - box.min) * 0.5f;
  for (Int f = 0; f < 6; ++f) {
    // u must not be parallel to the normal, or the cross product would vanish: the two Y faces
    // take X, the other four take Y.
    const Vec nrm = axes[f], u = Abs(nrm.y) > 0.5f ? Vec(1, 0, 0) : Vec(0, 1, 0), v = Cross(nrm, u);
    const Vec corner[4] = {nrm + u + v, nrm + u - v, nrm - u - v, nrm - u + v};
    for (Int k = 0; k < 4; ++k) {
      // The corner's coordinates are 1 or -1, so the half size scales them onto the box: (1, 1,
      // -1) on a unit box about the origin lands at (0.5, 0.5, -0.5).
      m.vtx.pos[f * 4 + k] = c + Vec(corner[k].x * h.x, corner[k].y * h.y, corner[k].z * h.z);
      m.vtx.nrm[f * 4 + k] = nrm;
    }
    const Int a = f * 4;
    VecI4 q(a, a + 1, a + 2, a + 3);
    // Turns the winding to face out. On the +X face the edge from 0 to 1 runs along -Z and the
    // edge from 0 to 3 along -Y; their cross product points to -X, so the order 0, 3, 2, 1 is
    // stored.
    if (Dot(Cross(m.vtx.pos[a + 1] - m.vtx.pos[a], m.vtx.pos[a + 3] - m.vtx.pos[a]), nrm) < 0) q = VecI4(a, a + 3, a + 2, a + 1);
    m.quad.ind[f] = q;
  }
  mesh.lod0.parts.New().base.create(m, MESH_ALL);
  mesh.setBox(false);
}

// Owns the box mesh that the objects point to. As a member it outlives TearDown, so the objects
// are gone before their mesh is.
class Destruction : public Working {
 protected:
  void SetUp() override {
    Working::SetUp();
    MeshesInstall();
    MeshPiecesInstall();
    MeshAssetServices.meshes = &Meshes;
    BoxMesh(box, Box(Vec(-0.5f), Vec(0.5f)));
  }
  void TearDown() override {
    // These lists are global and would carry over into the next test. They are emptied before the
    // base fixture is taken down.
    taskManager.clear();
    GameObjects.clear();
    effectList.clear();
    DestructMeshServices = DestructMeshLink();
    Working::TearDown();
  }
  // Furniture of the groups with the box mesh, its mass and destruction kind, made from a stored
  // Object so that its breakable part can be prepared.
  GameObject &breakable(const char16_t *groups, Flt mass = 3.4f, Int kind = 2, const Vec &at = Vec()) {
    Object o;
    fill(o, &bigBody, Matrix(at), {{u"groups", groups}});
    o.mesh.set(&box);
    GameObject &g = GameObjects.New();
    g.create(o);
    ObjectGroups::add(g);
    // Set after create() and before Break(), since they decide the cut. The defaults, mass 3.4 and
    // kind 2, give the five pieces that the tests below count on.
    g.actor.mass(mass);
    g.destructionKind = kind;
    // The part is prepared from this stored Object. An id without an Object leaves it unprepared,
    // as the record test shows with UID(9, 9, 9, 9).
    g.destructible.objectId = AssetIds::Object::effect_repair;
    return g;
  }
  // Twice the maximum breaks an object from full condition in one call; the condition stops at 0
  // and does not go negative.
  static void Break(GameObject &g) { g.changeCondition(-2 * g.maxCondition, false); }
  // Piece centres as the light check measures them.
  static std::vector<Vec> Centres(const GameObject &g) {
    std::vector<Vec> out;
    for (Int i = 0; i < g.destructible.pieces.count(); ++i) {
      const DestroyedObjectPiece &p = g.destructible.pieces[i];
      // The extent is relative to the actor, so the actor's position is added. Its rotation is
      // left out, so the sum fits pieces that have not turned yet.
      out.push_back(p.pieceMesh->extent.pos + p.actor.pos());
    }
    return out;
  }
  static Int Burning(const GameObject &g) {
    Int n = 0;
    for (Int i = 0; i < g.destructible.pieces.count(); ++i) n += g.destructible.pieces[i].varBool(u"onFire");
    return n;
  }

  Mesh box;
};

TEST_F(Destruction, MassAndKindDecideThePieces) {
  const struct {
    Int kind;
    Flt mass;
    Int split, pieces;
  } cases[] = {{2, 3.4f, 5, 5}, {0, 3.4f, 4, 1}, {3, 1.9f, 4, 4}};
  // The cut and the pieces are counted apart because they can differ: kind 0 at mass 3.4 splits
  // the mesh into 4 parts yet leaves a single piece.
  for (const auto &c : cases) {
    GameObject &g = breakable(u"destructible", c.mass, c.kind);
    Break(g);
    EXPECT_EQ(g.destructible.prepared, 1);
    EXPECT_EQ(g.destructible.splitMesh.parts.count(), c.split) << c.kind << " " << c.mass;
    EXPECT_EQ(g.destructible.pieces.count(), c.pieces) << c.kind << " " << c.mass;
    EXPECT_TRUE(g.isShattered());
    EXPECT_EQ(g.fixedInPlace, 1);
    EXPECT_EQ(g.condition, 0.0f);
  }
}

TEST_F(Destruction, BreakingAgainOnlyPutsTheFireOutAndARepairStandsItUp) {
  GameObject &g = breakable(u"destructible, flammable");
  Break(g);
  ASSERT_EQ(g.destructible.pieces.count(), 5);
  g.var(String(u"onFire")).set(true);
  // The object is already shattered, so the count must stay at 5 and not grow to 10.
  Break(g);
  EXPECT_FALSE(g.varBool(u"onFire"));
  EXPECT_EQ(g.destructible.pieces.count(), 5);

  // From condition 0 this is a full repair. It must drop the pieces and release the object, or the
  // next break could not shatter it afresh.
  g.changeCondition(g.maxCondition, false);
  EXPECT_EQ(g.destructible.mode, DESTRUCT_WHOLE);
  EXPECT_EQ(g.destructible.pieces.count(), 0);
  EXPECT_EQ(g.fixedInPlace, 0);
  Break(g);
  EXPECT_TRUE(g.isShattered());
  EXPECT_EQ(g.destructible.pieces.count(), 5);
}

TEST_F(Destruction, ABurningObjectOutsideTheGroupDoesNotShatter) {
  GameObject &g = breakable(u"flammable");
  g.var(String(u"onFire")).set(true);
  tavernFire.active = 1;
  Break(g);
  EXPECT_FALSE(g.isShattered());
  EXPECT_FALSE(g.varBool(u"onFire"));
  EXPECT_EQ(tavernFire.active, 0);  // the tavern fire ends with it
  tavernFire.reset();
}

TEST_F(Destruction, ALampLightsAtMostThreePiecesAtItsFlames) {
  // A twin shows where the pieces fall; the lamps cut the same way from the same seed.
  Random.seed(UID(5, 6, 7, 8));
  GameObject &twin = breakable(u"destructible, lights");
  Break(twin);
  const std::vector<Vec> centres = Centres(twin);
  ASSERT_EQ(centres.size(), 5u);
  for (Int slots : {2, 5}) {
    // The seed is set again right before the lamp is made, as a random draw in between could
    // change the cut. Lamp and twin both stand at the origin, so their world centres can be
    // compared.
    Random.seed(UID(5, 6, 7, 8));
    GameObject &lamp = breakable(u"destructible, lights");
    // A flame box 0.02 wide around the centre of piece i. The slots are added before the break,
    // which uses them up.
    for (Int i = 0; i < slots; ++i) lamp.particleSlots.New().emitter.source = Shape(Box(centres[i] - Vec(0.01f), centres[i] + Vec(0.01f)));
    Break(lamp);
    ASSERT_EQ(Centres(lamp), centres);
    // Two flames light two pieces; five flames light three, the limit.
    EXPECT_EQ(Burning(lamp), slots < 3 ? slots : 3) << slots;
    EXPECT_EQ(lamp.particleSlots.count(), 0);
  }
}

TEST_F(Destruction, PiecesJumpSpinBurnAndSettle) {
  GameObject &g = breakable(u"destructible, flammable");
  g.var(String(u"onFire")).set(true);
  g.var(String(u"flames")).set(40.0f);
  // The pieces take their start time from the clock, so it is set before the break; the times
  // below count from 100.
  gameClock.timeUnits = 100;
  Break(g);
  ASSERT_EQ(g.destructible.pieces.count(), 5);
  EXPECT_EQ(Burning(g), 5);
  for (Int i = 0; i < 5; ++i) {
    DestroyedObjectPiece &p = g.destructible.pieces[i];
    EXPECT_EQ(p.actor.vel(), Vec(0, 1, 0));
    EXPECT_GT(p.actor.angVel().length(), 0);
    EXPECT_TRUE(p.fireEffect.valid());
    EXPECT_EQ(p.var(String(u"flames")).asFloat(), 40.0f);
    EXPECT_EQ(p.burning.interval, 3.0f);
  }
  // They lie still after 4 time units and burn out at 10, at the first fire step from then on.
  DestroyedObjectPiece &p = g.destructible.pieces[0];
  // Ends just short of 110: past 104, when the pieces settle, but before the fire may go out.
  for (Dbl t = 100.05; t < 110; t += 0.05) {
    gameClock.timeUnits = t;
    g.destructible.update();
  }
  EXPECT_EQ(p.settled, 1);
  EXPECT_TRUE(p.varBool(u"onFire"));
  // Fire steps are 3 units apart, so the first one at or after 110 comes by 113; running to 113.1
  // is sure to include it.
  for (Dbl t = 110; t < 113.1; t += 0.05) {
    gameClock.timeUnits = t;
    g.destructible.update();
  }
  EXPECT_FALSE(p.varBool(u"onFire"));

  // Without the lift flag a new piece only spins.
  GameObject &still = breakable(u"destructible");
  still.destructible.lift = 0;
  Break(still);
  ASSERT_GT(still.destructible.pieces.count(), 0);
  EXPECT_EQ(still.destructible.pieces[0].actor.vel(), Vec());
  EXPECT_GT(still.destructible.pieces[0].actor.angVel().length(), 0);
  EXPECT_EQ(Burning(still), 0);
  EXPECT_FALSE(still.destructible.pieces[0].fireEffect.valid());
}

TEST(DebrisFire, TheFireGrowsWithTheBoxVolumeStrictly) {
  const struct {
    Flt volume;
    Int asset;
  } cases[] = {{0.031f, 5}, {0.03f, 4}, {0.021f, 4}, {0.02f, 3}, {0.015f, 2}, {0.0101f, 2}, {0.01f, 1}, {0, 1}};
  // A volume exactly on a limit keeps the smaller fire: 0.03 gives 4, while 0.031 gives 5.
  for (const auto &c : cases) EXPECT_EQ(DebrisFireIndex(c.volume), c.asset) << c.volume;
}

TEST_F(Destruction, PartRecordsLoadAsSavedAndDamagedOnesFail) {
  // Prepared and shattered: it loads shattered, without pieces and without being prepared again.
  DestructibleObj saved;
  saved.text = u"kept";
  saved.prepared = 1;
  saved.mode = DESTRUCT_SHATTERED;
  saved.objectId = AssetIds::Object::effect_repair;
  File f;
  f.writeMem();
  ASSERT_TRUE(saved.save(f));
  GameObject &owner = breakable(u"destructible");
  // Loading reads from the current position, so the file is rewound after the save.
  f.pos(0);
  ASSERT_TRUE(owner.destructible.load(f, owner));
  EXPECT_EQ(owner.destructible.mode, DESTRUCT_SHATTERED);
  EXPECT_EQ(owner.destructible.pieces.count(), 0);
  EXPECT_EQ(owner.destructible.actors.count(), 0);
  EXPECT_EQ(owner.destructible.splitMesh.parts.count(), 0);
  EXPECT_EQ(Text(owner.destructible.text), "kept");

  // Whole and prepared: prepared again on loading.
  saved.mode = DESTRUCT_WHOLE;
  f.writeMem();
  saved.save(f);
  GameObject &whole = breakable(u"destructible");
  f.pos(0);
  ASSERT_TRUE(whole.destructible.load(f, whole));
  EXPECT_EQ(whole.destructible.splitMesh.parts.count(), 5);

  // A missing Object is logged and leaves the part unprepared.
  saved.objectId = UID(9, 9, 9, 9);
  f.writeMem();
  saved.save(f);
  GameObject &orphan = breakable(u"destructible");
  f.pos(0);
  EXPECT_TRUE(orphan.destructible.load(f, orphan));
  EXPECT_EQ(orphan.destructible.prepared, 0);
  EXPECT_EQ(log.count("WARRINING: Object not found: " + Text(UID(9, 9, 9, 9).toText())), 1);

  // A wrong tag, and every cut, fail with the warning.
  std::vector<Byte> bytes = Ko::Test::FileBytes(f);
  // Flips one bit near the end of a copy, so the record keeps its length and fails on content
  // alone. The cuts below are made from unaltered bytes.
  bytes[bytes.size() - 2] ^= 1;
  std::vector<std::vector<Byte>> damaged{bytes};
  const std::vector<Byte> good = Ko::Test::FileBytes(f);
  // Prefixes of 0, 3, 6 and so on bytes, beginning with an empty record.
  for (size_t n = 0; n < good.size(); n += 3) damaged.emplace_back(good.begin(), good.begin() + Long(n));
  Int failures = 0;
  for (const std::vector<Byte> &d : damaged) {
    File in;
    in.readMem(d.data(), Int(d.size()));
    DestructibleObj part;
    failures += !part.load(in, orphan);
  }
  EXPECT_EQ(failures, Int(damaged.size()));
  // One warning for each failed load, and none from the loads that succeeded above.
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: destructibleObject"), failures);
}

TEST_F(Destruction, TheWorldObjectRecordReadsBackAndCutsFail) {
  OrvikDestructible d;
  d.scale = 1;
  d.mode = DESTRUCT_WHOLE;
  File f;
  f.writeMem();
  ASSERT_TRUE(d.save(f));
  const std::vector<Byte> good = Ko::Test::FileBytes(f);
  {
    File in;
    in.readMem(good.data(), Int(good.size()));
    OrvikDestructible back;
    EXPECT_TRUE(back.load(in));
    EXPECT_EQ(back.mode, DESTRUCT_WHOLE);
  }
  Int failures = 0, cuts = 0;
  // n stays below the full size, so the complete record, which does load, is not among the cuts.
  for (size_t n = 0; n < good.size(); ++n, ++cuts) {
    File in;
    in.readMem(good.data(), Int(n));
    OrvikDestructible back;
    failures += !back.load(in);
  }
  EXPECT_EQ(failures, cuts);
  // Actors are never made at no scale, nor at a vast one.
  for (Flt scale : {0.0f, -1.0f, 1e9f}) {
    OrvikDestructible odd;
    odd.scale = scale;
    File w;
    w.writeMem();
    odd.save(w);
    w.pos(0);
    OrvikDestructible back;
    EXPECT_FALSE(back.load(w)) << scale;
  }
  // A shattered one is not a record that loads.
  std::vector<Byte> shattered = good;
  OrvikDestructible probe;
  File tail;
  tail.writeMem();
  // The qualified call writes just the base class's part, whose length tells where the fields of
  // OrvikDestructible begin.
  probe.Ko::Game::Obj::save(tail);
  // The mode is the second byte after the base part, hence the + 1. A change to the record's
  // layout has to move this index too.
  shattered[size_t(Ko::Test::FileBytes(tail).size()) + 1] = DESTRUCT_SHATTERED;
  File in;
  in.readMem(shattered.data(), Int(shattered.size()));
  OrvikDestructible back;
  EXPECT_FALSE(back.load(in));
}

}  // namespace
}  // namespace FurnitureTest
