// The renderer's walks of the frame's draw lists on the null device: instanced runs and what
// breaks them, the blend order, the shadow pass's truncation and linked parameter changes.
#include "engine/graphics/renderer/draw_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/area_link.h"
#include "engine/math/graphics_link.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
// Gives each test a one-part mesh `a` and clean call counts. The view is identity, so a matrix
// queued by a test reaches the shader unchanged.
class DrawLists : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    ActiveView.viewMatrix.identity();
    ActiveView.viewRotation.identity();
    Renderer.queueMode = 0;
    Make(a, 1);
    null->resetCalls();
  }
  // The lists, highlight, mask, variation and parameter link are global, so each is put back
  // before the base class tears the renderer down. A link left behind would make the next
  // LinkShaderParamChanges fatal.
  void TearDown() override {
    ClearDrawLists();
    SetHighlight(0);
    SetDrawMask(~0u);
    SetVariation(0);
    Renderer.paramLink = nullptr;
    Ko::Test::NullRenderer::TearDown();
  }
  // Every part shares one material and one pair of shaders, so parts of `a` and `b` fall under the
  // same material. The solid pass uses the deferred technique, the shadow pass the position one.
  void Make(Mesh &mesh, Int n) {
    mesh.lod0.setParts(n);
    for (MeshPart &p : mesh.lod0.parts) {
      p.defaultVariation.material.set(&m1);
      p.defaultVariation.techniques[MT_DEFERRED] = &deferred;
      p.defaultVariation.techniques[MT_POSITION] = &position;
    }
  }
  // One entry per draw call, holding its instance count: {256, 44} means two calls.
  std::vector<Int> drawn() const { return null->drawnInstances(); }
  // Queued meshes outlive the tear-down, which clears the lists that point into them.
  Mesh a, b;
  Material m1;
  Shader deferred, position;
};

// A run is cut at 256 instances, so 300 give 256 + 44. A different highlight also ends it, and
// parts with either bone flag draw one instance at a time.
TEST_F(DrawLists, RunsOfEqualInstancesDrawInstancedUpTo256) {
  struct Case {
    const char *what;
    Int count;
    UInt vertexFlags;
    Bool alternateHighlight;
    std::vector<Int> draws;
  } cases[] = {
      {"300 equal instances", 300, 0, false, {256, 44}},
      {"one instance", 1, 0, false, {1}},
      {"highlight differs", 2, 0, true, {1, 1}},
      {"bone indices", 3, 0x40, false, {1, 1, 1}},
      {"bone weights", 2, 0x80, false, {1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned for every case, including 0, so no flag carries over from the case before.
    a.lod0.parts[0].render.flags = c.vertexFlags;
    for (Int i = 0; i < c.count; ++i) {
      SetHighlight(c.alternateHighlight ? UInt(i + 1) : 0);
      a.draw(Matrix(Vec(0, 0, Flt(i + 1))));
    }
    null->resetCalls();
    DrawSolidLists();
    EXPECT_EQ(drawn(), c.draws);
    ClearSolidLists();
    // -1 marks a part or shader as not queued. An index that survived the clearing would refer to
    // an entry that is gone when the next case queues the same mesh.
    EXPECT_EQ(a.lod0.parts[0].defaultVariation.queueLink[0], -1);
    EXPECT_EQ(deferred.drawListIndex[0], -1);
  }
}

TEST_F(DrawLists, RunMatricesFillTheMatrixArrayInOrder) {
  for (Int i = 0; i < 3; ++i) a.draw(Matrix(Vec(0, 0, Flt(10 + i))));
  DrawSolidLists();
  ASSERT_EQ(drawn(), std::vector<Int>{3});
  ShaderParam *vm = MainShaders.ViewMatrix;
  // Each matrix takes 48 bytes, three rows of four floats. The assertion stops the test before the
  // copies below could read past the parameter's data.
  ASSERT_TRUE(vm && vm->size >= 3 * 48);
  for (Int i = 0; i < 3; ++i) {
    Flt row[12];
    std::memcpy(row, vm->data + 48 * i, sizeof(row));
    EXPECT_EQ(row[11], Flt(10 + i)) << i;  // z translation ends the third row
  }
}

TEST_F(DrawLists, MaskZeroQueuesNothingAndVariationsAreStoredLessOne) {
  SetDrawMask(0);
  a.draw(Matrix(Vec(0, 0, 5)));
  DrawSolidLists();
  EXPECT_TRUE(drawn().empty());
  // The caller's variation 0 is stored as -1 and 3 as 2.
  SetVariation(3);
  EXPECT_EQ(Renderer.variation, 2);
  SetVariation(0);
  EXPECT_EQ(Renderer.variation, -1);
}

// Logs its id when drawn as blended and the negated id when drawn as solid, so one log shows both
// the order and which method was called.
struct Recorder : Drawable {
  Int id = 0;
  std::vector<Int> *log = nullptr;
  void drawBlend() override { log->push_back(id); }
  void drawSolid() override { log->push_back(-id); }
};

// Blending needs what lies behind to be drawn first. The ids equal the depths, so queueing 5, 1, 9
// must log 9, 5, 1.
TEST_F(DrawLists, BlendEntriesDrawFarthestFirst) {
  std::vector<Int> order;
  Recorder r[3];
  const Flt depths[3] = {5, 1, 9};
  for (Int i = 0; i < 3; ++i) {
    r[i].id = Int(depths[i]);
    r[i].log = &order;
    DrawBlendObject(r[i], VecD(0, 0, depths[i]));
  }
  SortBlendList();
  DrawBlendList();
  EXPECT_EQ(order, (std::vector<Int>{9, 5, 1}));
  ClearBlendLists();
  EXPECT_EQ(MeshDraws.blends.count(), 0);
}

TEST_F(DrawLists, TheWorldQueuesObjectsOnlyInTheFirstPass) {
  std::vector<Int> order;
  Recorder r;
  r.id = 4;
  r.log = &order;
  WorldDrawServices.queue(RENDER_SOLID, r, 5, Vec());
  // The same object is offered twice, but the log ends with a single -4: the second call falls
  // outside the first pass and queues nothing.
  Renderer.firstPass = false;
  WorldDrawServices.queue(RENDER_SOLID, r, 5, Vec());
  Renderer.firstPass = true;
  DrawSolidLists();
  EXPECT_EQ(order, std::vector<Int>{-4});
}

// Shadow draws are appended to the same lists as the solids. MarkDrawLists remembers the lengths,
// and DrawShadowLists draws what follows the mark and then cuts the lists back to it.
TEST_F(DrawLists, AShadowPassLeavesTheSolidListsAsQueuedBeforeTheMark) {
  Make(b, 2);
  a.draw(Matrix(Vec(0, 0, 1)));
  b.draw(Matrix(Vec(0, 0, 2)));
  MeshDrawLists &L = MeshDraws;
  // Taken after the solids are queued and before the mark; these are the lengths that the lists
  // must return to.
  const Int heads = L.techniques[0].count(), materials = L.materials.count(), parts = L.parts.count(),
            solids = L.solids.count();
  MarkDrawLists();
  a.drawShadow(Matrix(Vec(0, 0, 3)));
  b.drawShadow(Matrix(Vec(0, 0, 3)));
  EXPECT_GT(L.techniques[0].count(), heads);
  null->resetCalls();
  DrawShadowLists();
  EXPECT_EQ(drawn(), (std::vector<Int>{1, 1, 1}));  // a's part, b's two parts
  EXPECT_EQ(L.techniques[0].count(), heads);
  EXPECT_EQ(L.materials.count(), materials);
  EXPECT_EQ(L.parts.count(), parts);
  EXPECT_EQ(L.solids.count(), solids);
  EXPECT_EQ(L.shadows.count(), 0);
  // The entries past the mark are gone, so the indices to them must be reset too. Slot 1 of
  // queueLink belongs to the shadow pass and slot 0 to the solid one.
  EXPECT_EQ(position.drawListIndex[0], -1);
  EXPECT_EQ(a.lod0.parts[0].defaultVariation.queueLink[1], -1);
  // The solids still draw, and a second shadow pass queues afresh.
  null->resetCalls();
  DrawSolidLists();
  EXPECT_EQ(drawn(), (std::vector<Int>{1, 1, 1}));
  ClearSolidLists();
  b.draw(Matrix(Vec(0, 0, 2)));
  // Only the two parts of `b` are listed, so neither `a` nor the earlier shadow entries left
  // anything behind.
  EXPECT_EQ(L.parts.count(), 2);
}

// Applying saves a parameter's old value and undoing restores it. Linking attaches the changes to
// the instances queued meanwhile, so they take effect later, during the walk.
TEST_F(DrawLists, LinkedChangesHoldWhileTheirInstancesDrawAndUndoWithTheMaterial) {
  ShaderParam *p = MainShaders.Color[0];
  ASSERT_TRUE(p && p->data && p->size >= 16);
  const Vec4 before(0.25f, 0.5f, 0.75f, 1);
  p->set(before);
  ShaderParamChanges changes;
  changes.New() = ShaderParamChange{p, Vec4(9, 8, 7, 6)};

  ApplyShaderParamChanges(&changes);
  Vec4 now;
  std::memcpy(&now, p->data, 16);
  EXPECT_EQ(now, Vec4(9, 8, 7, 6));
  // If this call saved the value again, it would save (9, 8, 7, 6) and the undo could not bring
  // back the original.
  ApplyShaderParamChanges(&changes);  // already applied: the saved value stays the original
  UndoShaderParamChanges();
  std::memcpy(&now, p->data, 16);
  EXPECT_EQ(now, before);

  // Queued with the changes linked: applied for the run, back once the walk leaves the material.
  LinkShaderParamChanges(&changes);
  a.draw(Matrix(Vec(0, 0, 1)));
  a.draw(Matrix(Vec(0, 0, 2)));
  UnlinkShaderParamChanges(&changes);
  // Same mesh and material as the two before, but without the link, so it can't join their run:
  // the draws are 2 and 1, not 3.
  a.draw(Matrix(Vec(0, 0, 3)));
  EXPECT_EQ(MeshDraws.solids[0].paramLink, &changes);
  EXPECT_EQ(MeshDraws.solids[2].paramLink, nullptr);
  DrawSolidLists();
  EXPECT_EQ(drawn(), (std::vector<Int>{2, 1}));  // the changes split the run
  // The walk itself undoes the changes, so none stay applied for whatever draws next.
  EXPECT_EQ(AppliedShaderParamChanges(), nullptr);
  std::memcpy(&now, p->data, 16);
  EXPECT_EQ(now, before);
}

using DrawListsDeathTest = DrawLists;
// Each statement runs in a child process that exits with code 255, so a link made in one does not
// reach the next or the fixture's tear-down.
TEST_F(DrawListsDeathTest, UnbalancedLinkingIsFatal) {
  ShaderParamChanges one, two;
  EXPECT_EXIT(
      {
        LinkShaderParamChanges(&one);
        LinkShaderParamChanges(&two);
      },
      ::testing::ExitedWithCode(255),
      "Trying to 'LinkShaderParamChanges' while there are other changes that weren't unlinked\\.");
  // The changes are told apart by address: `two` is as empty as `one`, yet unlinking it does not
  // match.
  EXPECT_EXIT(
      {
        LinkShaderParamChanges(&one);
        UnlinkShaderParamChanges(&two);
      },
      ::testing::ExitedWithCode(255), "Trying to 'UnlinkShaderParamChanges' that weren't linked\\.");
  // A link still open in a Renderer call is fatal too, so it can't leak from one frame into the
  // next.
  EXPECT_EXIT(
      {
        LinkShaderParamChanges(&one);
        Renderer([] {});
      },
      ::testing::ExitedWithCode(255), "'LinkShaderParamChanges' was called without 'UnlinkShaderParamChanges'\\.");
}
}  // namespace
}  // namespace Ko
