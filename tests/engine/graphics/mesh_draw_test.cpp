/*
 * Checks how mesh draws turn into work for the renderer, first as entries in the global MeshDraws
 * lists and then as calls recorded by a null graphics device. Queued entries are chained by index,
 * with -1 for the end of a chain. Parts, materials, techniques and skeletons remember where they
 * were queued, so these links have to be put back whenever the lists are emptied. Renderer,
 * ActiveView, MeshDraws and the mesh caches are shared by the tests, which is why each one undoes
 * its links to local objects.
 */
#include "engine/graphics/mesh_draw.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/cloth_mesh.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/technique.h"
#include "engine/io/file.h"
#include "engine/math/animated_skeleton.h"
#include "tests/engine/graphics/cloth_writer.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace Ko {
namespace {
// What the renderer does after drawing: empty every list and put the links back.
void EmptyLists(std::initializer_list<Mesh *> meshes, std::initializer_list<Material *> materials,
                std::initializer_list<Shader *> techniques) {
  MeshDrawLists &L = MeshDraws;
  // Blend entries are cleared while they still exist, because clearing one gives its index back to
  // the skeleton it came from; dropping the lists first would leave that index set.
  for (MeshDrawBlend &b : L.blends) b.clear();
  L = MeshDrawLists();
  for (Mesh *m : meshes)
    for (MeshPart &p : m->lod0.parts) {
      // -1 marks a variation as not queued. A link left from the last lists would send the next
      // draw to a part entry that is gone.
      p.defaultVariation.queueLink[0] = p.defaultVariation.queueLink[1] = -1;
      if (p.multiMaterial) p.multiMaterial->clear();
    }
  for (Material *m : materials) m->solidBucket.clear(), m->shadowBucket.clear();
  // Shadow parts can land in the two shared default materials instead of their own, so these are
  // emptied for each caller, listed or not.
  for (Material *m : {&MaterialDefault, &MaterialDefaultNoCull}) m->solidBucket.clear(), m->shadowBucket.clear();
  for (Shader *t : techniques) t->drawListIndex[0] = t->drawListIndex[1] = -1;
}

class Queueing : public ::testing::Test {
 protected:
  void SetUp() override {
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
    ActiveView = ActiveViewState();
    // With an identity view the depth of an entry equals its z position, which the depth checks
    // rely on.
    ActiveView.viewMatrix.identity();
    ActiveView.viewRotation.identity();
  }
  void TearDown() override {
    // Must run while the members are still alive: the global lists hold pointers to these meshes,
    // materials and shaders.
    EmptyLists({&a, &b}, {&m1, &m2, &m3, &m4}, {&deferred, &position, &other, &blend, &fur});
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
  }
  // n parts, all with the deferred technique and material m1.
  void Make(Mesh &mesh, Int n) {
    mesh.lod0.setParts(n);
    for (MeshPart &p : mesh.lod0.parts) {
      p.defaultVariation.material.set(&m1);
      p.defaultVariation.techniques[MT_DEFERRED] = &deferred;
      p.defaultVariation.techniques[MT_POSITION] = &position;
    }
  }
  Mesh a, b;
  Material m1, m2, m3, m4;
  Shader deferred, position, other, blend, fur;
};

TEST_F(Queueing, RepeatedInstancesChainTheirSolids) {
  Make(a, 2);
  a.draw(Matrix(Vec(0, 0, 5)));
  a.draw(MatrixM(VecD(0, 0, 7)));
  MeshDrawLists &L = MeshDraws;
  ASSERT_EQ(L.parts.count(), 2);  // one per part
  // Two parts drawn twice give four solids but only two part entries: the second draw follows each
  // part's queue link and hangs its solid behind the first one.
  ASSERT_EQ(L.solids.count(), 4);
  for (const MeshDrawPart &p : L.parts) {
    const MeshDrawSolid &first = L.solids[p.firstEntry];
    ASSERT_GE(first.next, 0);
    EXPECT_EQ(first.matrix.pos.z, 5);
    EXPECT_EQ(L.solids[first.next].matrix.pos.z, 7);
    EXPECT_EQ(L.solids[first.next].next, -1);
  }
  ASSERT_EQ(L.techniques[0].count(), 1);
  EXPECT_EQ(L.techniques[0][0].technique, &deferred);
  ASSERT_EQ(L.materials.count(), 1);  // both parts under one technique and material
  EXPECT_EQ(L.materials[0].firstPart, 0);
  EXPECT_EQ(L.materials[0].lastPart, 1);
  EXPECT_EQ(L.parts[0].next, 1);
  EXPECT_EQ(m1.solidBucket.technique, &deferred);
  EXPECT_EQ(L.techniques[1].count(), 0);
}

TEST_F(Queueing, MaskAndModeLeaveEverythingOut) {
  Make(a, 2);
  struct Case {
    const char *what;
    UInt mask;
    Int mode;
  } cases[] = {{"draw mask 0", 0, 0}, {"queue mode 2", ~0u, 2}, {"queue mode -1", ~0u, -1}};
  // Mask 0 comes first so that the later cases turn all bits on again. TearDown makes no call to
  // SetDrawMask, so a zero left at the end could reach the next test.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetDrawMask(c.mask);
    Renderer.queueMode = c.mode;
    a.draw(Matrix(Vec(0, 0, 5)));
    AnimatedSkeleton skeleton;
    a.drawSkinned(skeleton);
    a.draw(Matrix(Vec(0, 0, 5)), Vec(1, 0, 0), Vec(0, 1, 0));
    if (c.mask == 0) a.drawShadow(Matrix(Vec()));
    EXPECT_EQ(MeshDraws.solids.count() + MeshDraws.parts.count() + MeshDraws.blends.count() +
                  MeshDraws.instances[0].count() + MeshDraws.shadows.count(),
              0);
  }
}

TEST_F(Queueing, SharedMaterialsAndMultiMaterialParts) {
  Make(a, 1);
  Make(b, 1);
  a.draw(Matrix(Vec()));
  b.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.materials.count(), 1);  // one (technique, material) pair for both meshes
  EXPECT_EQ(MeshDraws.parts.count(), 2);
  b.lod0.parts[0].defaultVariation.techniques[MT_DEFERRED] = &other;
  // Forgetting the link makes the next draw enter the part again under its new technique. With the
  // link still set, the draw would add to the entry made under the old one.
  b.lod0.parts[0].defaultVariation.queueLink[0] = -1;
  b.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.materials.count(), 2);
  EXPECT_EQ(MeshDraws.buckets.count(), 1);  // the material's chain grew past its head
  EXPECT_EQ(MeshDraws.techniques[0].count(), 2);
  EmptyLists({&a, &b}, {&m1}, {&deferred, &other});

  // Four materials: the multi-material list and the part's own chain.
  MeshPart &p = a.lod0.parts[0];
  p.setMaterials(&m1, &m2, &m3, &m4, -1);
  ASSERT_NE(p.multiMaterial, nullptr);
  a.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.techniques[0].count(), 0);
  ASSERT_EQ(MeshDraws.techniques[1].count(), 1);
  EXPECT_EQ(p.multiMaterial->technique, &deferred);
  EXPECT_EQ(m1.solidBucket.technique, nullptr);
}

TEST_F(Queueing, ShadowsOfTheStandardPositionTechnique) {
  Make(a, 2);
  m1.cull = 0;
  a.lod0.parts[1].defaultVariation.material.set(&m2);
  // When a part's position technique is the renderer's standard one, its shadow needs no material
  // of its own, only the cull setting.
  Renderer.positionTechnique = &position;
  a.drawShadow(Matrix(Vec(0, 0, 3)));
  // Both parts collapse into the shared defaults: the double-sided one for cull 0.
  EXPECT_EQ(MaterialDefaultNoCull.shadowBucket.technique, &position);
  EXPECT_EQ(MaterialDefault.shadowBucket.technique, &position);
  EXPECT_EQ(m1.shadowBucket.technique, nullptr);
  ASSERT_EQ(MeshDraws.shadows.count(), 2);
  EXPECT_EQ(MeshDraws.parts[0].part, &a.lod0.parts[1]);  // from the last part to the first
  EmptyLists({&a}, {&m1, &m2}, {&position});
  // Now the parts' technique is no longer the standard one, so they queue under their own
  // materials and the shared defaults stay empty.
  Renderer.positionTechnique = &other;
  a.drawShadow(MatrixM(VecD(0, 0, 3)));
  EXPECT_EQ(m1.shadowBucket.technique, &position);
  EXPECT_EQ(MaterialDefaultNoCull.shadowBucket.technique, nullptr);
}

TEST_F(Queueing, PartsWithoutASolidTechnique) {
  Make(a, 1);
  MeshVariation &v = a.lod0.parts[0].defaultVariation;
  // Without a deferred technique no solid entry is made; fur, ambient and early-z each still add
  // to their own list.
  v.techniques[MT_DEFERRED] = nullptr;
  v.techniques[MT_FUR] = &fur;
  v.techniques[MT_AMBIENT] = &other;
  v.techniques[MT_EARLY_Z] = &other;
  Renderer.earlyZBatching = 1;
  Renderer.earlyZTechnique = &other;
  a.draw(Matrix(Vec(0, 0, 4)), Vec(2, 0, 0), Vec(0, 1, 0));
  EXPECT_EQ(MeshDraws.solids.count(), 0);
  ASSERT_EQ(MeshDraws.blends.count(), 1);
  EXPECT_EQ(MeshDraws.blends[0].kind, MDB_FUR);
  EXPECT_EQ(MeshDraws.blends[0].vel, Vec(2, 0, 0));
  EXPECT_EQ(MeshDraws.blends[0].depth, 4);
  EXPECT_EQ(Renderer.furQueued, 1);
  EXPECT_EQ(MeshDraws.ambients.count(), 1);
  EXPECT_EQ(MeshDraws.earlyZ[1].count(), 1);  // by the material's cull
  // With a blend technique it becomes a blend entry; the deferred form carries motion.
  v.techniques[MT_BLEND] = &blend;
  v.techniques[MT_FUR] = nullptr;
  a.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.blends.last().kind, MDB_BLEND);
  v.techniques[MT_DEFERRED] = &deferred;
  D.motionFactor = 0.04f;
  const Matrix placed(Matrix3(2), Vec());
  a.draw(placed, Vec(1, 0, 0), Vec(0, 0, 3));
  ASSERT_EQ(MeshDraws.solids.count(), 1);
  EXPECT_EQ(MeshDraws.solids[0].vel, Vec(1, 0, 0));
  EXPECT_EQ(MeshDraws.solids[0].angVel, MotionAngular(Vec(0, 0, 3), placed));
  // Angular velocity 3, matrix scale 2 and half the motion factor 0.04 give 3 * 2 * 0.02 = 0.12.
  EXPECT_NEAR(MeshDraws.solids[0].angVel.z, 3 * 2 * 0.04f / 2, 1e-6f);
}

TEST_F(Queueing, ForwardSetsAndTheBlendPass) {
  Make(a, 1);
  ForwardShaderSet set;
  MeshVariation &v = a.lod0.parts[0].defaultVariation;
  v.forward = &set;
  // Queue mode 1 goes by the forward set; the deferred technique that Make filled in queues
  // nothing here.
  Renderer.queueMode = 1;
  a.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.solids.count(), 0);  // outside the blend pass only lit sets, drawn per light
  set.lit = true;
  a.draw(Matrix(Vec()));
  ASSERT_EQ(MeshDraws.solids.count(), 1);
  EXPECT_EQ(set.drawListIndex[0], 0);
  v.forward = nullptr;
  v.techniques[MT_BLEND] = &blend;
  a.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.blends.count(), 0);
  Renderer.blendPass = 1;
  a.draw(Matrix(Vec()));
  EXPECT_EQ(MeshDraws.blends.count(), 1);
  // EmptyLists knows nothing of the set, so its index is put back by hand.
  set.drawListIndex[0] = -1;
}

TEST_F(Queueing, SkinnedPartsShareTheirSkeletonsInstance) {
  Make(a, 3);
  a.lod0.parts[2].defaultVariation.techniques[MT_DEFERRED] = nullptr;
  a.lod0.parts[2].defaultVariation.techniques[MT_BLEND] = &blend;
  AnimatedSkeleton skeleton;
  skeleton.create(nullptr, 1, Matrix(Vec(0, 0, 6)));
  a.drawSkinned(skeleton);
  a.drawShadowSkinned(skeleton);
  MeshDrawLists &L = MeshDraws;
  ASSERT_EQ(L.instances[0].count(), 1);
  EXPECT_EQ(skeleton.solidIndex, 0);
  const MeshDrawInstanceTechnique &t = L.instances[0][0].technique;
  EXPECT_EQ(t.technique, &deferred);
  EXPECT_EQ(t.next, -1);
  EXPECT_EQ(t.material.material, &m1);
  // Parts 0 and 1 share technique and material, so they become one run of entries, 0 to 1, under
  // the skeleton's single instance; part 2 is blended and stays out.
  EXPECT_EQ(t.material.firstEntry, 0);
  EXPECT_EQ(t.material.lastEntry, 1);
  EXPECT_EQ(L.instanceEntries[0][0].next, 1);
  EXPECT_EQ(L.instanceEntries[0][0].render, &a.lod0.parts[0].render);
  EXPECT_EQ(L.instanceEntries[1].count(), 3);  // every part has the position technique
  EXPECT_EQ(skeleton.shadowIndex, 0);
  // The blend part went into the skeleton's kind-3 entry, which gives its index back.
  ASSERT_EQ(skeleton.blendIndex, 0);
  MeshDrawBlend &entry = L.blends[0];
  EXPECT_EQ(entry.kind, MDB_SKINNED);
  EXPECT_EQ(entry.instance.technique, &blend);
  EXPECT_EQ(entry.depth, 6);
  // This has to happen before the skeleton goes out of scope. Clearing writes to it, and TearDown
  // clears the list only after the test's locals are gone.
  entry.clear();
  EXPECT_EQ(skeleton.blendIndex, -1);
}

// The null device counts calls and keeps the last draw, so these tests can check what was drawn
// without a real GPU.
class ImmediateDraws : public Test::NullDrawing {};

TEST_F(ImmediateDraws, BehindDrawsEveryIndexOfEachPartOnce) {
  Mesh mesh;
  mesh.lod0.setParts(3);
  std::vector<Int> counts;
  Shader behind;
  for (Int i = 0; i < 3; ++i) {
    MeshPart &p = mesh.lod0.parts[i];
    MeshBase base(4 + i, 0, 2 + i, 0, VTX_POS | TRI_IND);
    // Every triangle uses the same corners, since only the number of indices matters. Parts get 2,
    // 3 and 4 triangles, so the last draw can be told from the others by its count.
    for (Int t = 0; t < base.tri.num; ++t) base.tri.ind[t] = VecI(0, 1, 2);
    ASSERT_TRUE(p.render.create(base, VTX_ALL, false, false));
    if (i != 1) p.defaultVariation.techniques[MT_BEHIND] = &behind;
  }
  null->resetCalls();
  mesh.drawBehind(MatrixM(VecD(0, 0, 2)), Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1));
  EXPECT_EQ(null->calls("drawIndexed"), 2);
  EXPECT_EQ(null->lastDraw().count, 3 * 4);  // the last part: all of its 4 triangles
  EXPECT_EQ(null->lastDraw().start, 0);
}

TEST_F(ImmediateDraws, LitBlendPartsDrawWithTheBlendLightsVariant) {
  // Each technique of the set has its own pixel shader, so the draw shows which one it took.
  BlendLightShaderSet set;
  Shader techniques[7];
  for (Int i = 0; i < 7; ++i) {
    techniques[i].shaders[Platform::GPU_STAGE_PIXEL] =
        null->createShader(Platform::GPU_STAGE_PIXEL, "p", 1, "lit blend");
    set.techniques[i] = &techniques[i];
  }
  Mesh mesh;
  mesh.lod0.setParts(1);
  MeshPart &p = mesh.lod0.parts[0];
  MeshBase base(3, 0, 1, 0, VTX_POS | TRI_IND);
  base.tri.ind[0] = VecI(0, 1, 2);
  ASSERT_TRUE(p.render.create(base, VTX_ALL, false, false));
  p.defaultVariation.litBlend = &set;
  // Tries the first, middle and last of the seven techniques; the reset in each round makes the
  // last draw belong to this variant.
  for (Int variant : {0, 3, 6}) {
    Renderer.blendLightVariant = variant;
    null->resetCalls();
    mesh.lod0.drawBlend(nullptr, false);
    EXPECT_EQ(null->lastDraw().pixelShader, techniques[variant].shaders[Platform::GPU_STAGE_PIXEL]) << variant;
  }
  Renderer.blendLightVariant = 0;
  p.defaultVariation.litBlend = nullptr;
  ResetShaderCaches();
  for (Shader &t : techniques) {
    t.shaders[Platform::GPU_STAGE_PIXEL]->release();
    t.shaders[Platform::GPU_STAGE_PIXEL] = nullptr;
  }
}

TEST_F(ImmediateDraws, RebuildingSelectsTheTechniquesOfEveryCachedMesh) {
  // A cloth mesh in its cache, its tables emptied.
  MeshBase base(3, 0, 1, 0, VTX_POS | VTX_NRM | VTX_TEX0 | TRI_IND);
  base.tri.ind[0] = VecI(0, 1, 2);
  MeshRender render;
  ASSERT_TRUE(render.create(base, VTX_ALL, false, true));
  // Both meshes go through files so that the caches own them: the rebuild takes no mesh as
  // argument and has to find them there.
  File f;
  ASSERT_TRUE(f.write(u"rebuild_test.clms"));
  ClothWriter::Write(f, 0, {u"", &base, &render});
  ASSERT_TRUE(f.close());
  ClothMesh *cloth = ClothMeshes.acquire(u"rebuild_test.clms");
  ASSERT_NE(cloth, nullptr);
  // And a mesh of one part.
  File g;
  ASSERT_TRUE(g.write(u"rebuild_test.mshr"));
  g.put("MSHR", 4);
  render.saveData(g);
  ASSERT_TRUE(g.close());
  Mesh *mesh = Meshes.acquire(u"rebuild_test.mshr");
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->lod0.parts.count(), 1);
  MeshVariation &v = mesh->lod0.parts[0].defaultVariation;
  Material partMaterial;
  v.material.set(&partMaterial);
  mesh->setShader();
  Material clothMaterial;
  cloth->material.set(&clothMaterial);
  cloth->setShader();
  // Remembers what a first selection chose. The tables are emptied later, so finding the same
  // pointer in them again proves that the selection ran once more.
  Shader *meshChosen = v.techniques[MT_POSITION];
  Shader *clothChosen = cloth->techniquesSim[MT_POSITION];
  ASSERT_NE(meshChosen, nullptr);
  ASSERT_NE(clothChosen, nullptr);
  auto emptyTables = [&] {
    v.clearTechniques();
    for (Shader *&t : cloth->techniquesSim) t = nullptr;
  };

  emptyTables();
  D.rebuildShaders();
  EXPECT_EQ(v.techniques[MT_POSITION], meshChosen);
  EXPECT_EQ(cloth->techniquesSim[MT_POSITION], clothChosen);
  // With a material the mesh does not use only the cloth mesh (one table for its material)
  // selects again.
  emptyTables();
  Material unused;
  D.rebuildShaders(&unused);
  EXPECT_EQ(v.techniques[MT_POSITION], nullptr);
  EXPECT_EQ(cloth->techniquesSim[MT_POSITION], clothChosen);
  // The part's table is still empty from the step before, so a match here comes from the filter
  // naming its material.
  D.rebuildShaders(&partMaterial);
  EXPECT_EQ(v.techniques[MT_POSITION], meshChosen);
  EXPECT_EQ(D.shaderFilter, nullptr);
  // Cached elements may outlive this test, so they must let go of the two local materials before
  // they are released.
  v.material.clear();
  cloth->material.clear();
  ClothMeshes.releaseRef(cloth);
  Meshes.releaseRef(mesh);
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
TEST_F(ImmediateDraws, MeshHandlesCountEachHolderOnce) {
  MeshBase base(3, 0, 1, 0, VTX_POS | TRI_IND);
  base.tri.ind[0] = VecI(0, 1, 2);
  MeshRender render;
  ASSERT_TRUE(render.create(base, VTX_ALL, false, false));
  File f;
  ASSERT_TRUE(f.write(u"handle_test.mshr"));
  f.put("MSHR", 4);
  render.saveData(f);
  ASSERT_TRUE(f.close());
  {
    CacheRef<Mesh> a(u"handle_test.mshr");
    ASSERT_TRUE(a.is());
    EXPECT_EQ(Meshes.references(a.get()), 1);
    CacheRef<Mesh> &self = a;
    // Assigning a handle to itself must not drop the only reference before taking it again.
    a = self;
    EXPECT_EQ(Meshes.references(a.get()), 1);
    CacheRef<Mesh> b(a);
    EXPECT_EQ(Meshes.references(a.get()), 2);
    // Both handles already name the same mesh, so the count has to stay at 2 in both directions.
    b = a;  // the same element
    a = b;
    EXPECT_EQ(Meshes.references(a.get()), 2);
    b.clear();
    EXPECT_EQ(Meshes.references(a.get()), 1);
  }
  Meshes.update(true);
}
}  // namespace
}  // namespace Ko
