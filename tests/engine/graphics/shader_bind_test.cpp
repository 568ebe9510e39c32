#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/math/shader_matrix.h"
#include "shader_fixtures.h"

namespace Ko {
namespace {
using Platform::GPU_STAGE_PIXEL;
using Platform::GPU_STAGE_VERTEX;
using Test::OneParamBuffer;
using Test::ProbeFile;

// A technique "T" whose pixel stage reads images "A" and "B" at slots 0 and 2 and whose vertex
// stage reads the two-element "Tint" at slot 3; and "U" that binds nothing.
class ShaderBinding : public Ko::Test::NullDisplay {
 protected:
  void SetUp() override {
    create();
    folder.point();
    Tool::ShdrFile f = ProbeFile({OneParamBuffer("Tints", 32, "Tint", 32, 32, 2, {{0, 0, 16}}, 16, 16)}, {"T", "U"});
    f.images = {"A", "B"};
    f.bufferSets.push_back({{3, 0}});
    f.imageSets.push_back({{0, 0}, {2, 1}});
    f.techniques[0].bufferSets[0] = 1;
    f.techniques[0].imageSets[3] = 1;
    f.techniques[0].uploads = {0};
    folder.write("binding", f);
    file = ShaderFiles.acquire(u"binding");
    ASSERT_NE(file, nullptr);
    t = file->get("T");
    u = file->get("U");
    a = GetShaderImage("A");
    b = GetShaderImage("B");
    color = GetShaderParam("Tint");
    for (Image *image : {&first, &second, &third}) ASSERT_TRUE(image->create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1));
  }
  void TearDown() override {
    for (Image *image : {&first, &second, &third}) image->del();
    Ko::Test::NullDisplay::TearDown();
  }
  Ko::Test::ShaderFolder folder;
  ShaderFile *file = nullptr;
  Shader *t = nullptr, *u = nullptr;
  ShaderImage *a = nullptr, *b = nullptr;
  ShaderParam *color = nullptr;
  Image first, second, third;
};

TEST_F(ShaderBinding, ElementParametersOfAnArray) {
  ShaderParam *one = FindShaderParam("Tint[1]");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->data, color->data + 16);
  EXPECT_EQ(one->changed, color->changed);
  EXPECT_EQ(one->elements, 0u);
  EXPECT_EQ(one->size, 16u);
  EXPECT_EQ(one->cpuSize, 16u);
  EXPECT_EQ(FindShaderParam("Tint[1]"), one);
  EXPECT_EQ(FindShaderParam("Tint[0]")->data, color->data);
  for (const char *name : {"Tint[2]", "Tint[1]x", "Tint[1", "Tint[]", "Tint[-1]", "Tone[0]", "Tint[4294967297]"})
    EXPECT_EQ(FindShaderParam(name), nullptr) << name;
}

TEST_F(ShaderBinding, SettersKeepToTheParameterSize) {
  *color->changed = false;
  std::vector<Byte> before(color->data, color->data + 32);
  color->set(Matrix(1, 2, 3));       // 48 bytes: too many for 32
  color->set(Matrix4());             // 64
  color->set(Vec(7, 7, 7), 2);       // 32 + 12
  color->set(Vec(7, 7, 7), -1);
  EXPECT_FALSE(*color->changed);
  EXPECT_EQ(std::vector<Byte>(color->data, color->data + 32), before);
  color->set(Vec(7, 8, 9), 1);
  EXPECT_TRUE(*color->changed);
  Vec v;
  std::memcpy(&v, color->data + 16, sizeof v);
  EXPECT_EQ(v, Vec(7, 8, 9));
  // Velocities of an element past the count are dropped too.
  *color->changed = false;
  EXPECT_FALSE(color->setConditional(Vec(1, 1, 1), Vec(1, 1, 1), 2));
  EXPECT_FALSE(*color->changed);
}

TEST_F(ShaderBinding, ATechniqueBoundTwiceCallsTheDeviceOnce) {
  a->image = &first;
  null->resetCalls();  // the batcher's buffers were filled as the display came up
  t->begin();
  EXPECT_EQ(null->boundShader(GPU_STAGE_VERTEX), t->shaders[GPU_STAGE_VERTEX]);
  EXPECT_EQ(null->boundConstantBuffer(GPU_STAGE_VERTEX, 3), GetShaderBuffer("Tints")->buffer);
  EXPECT_EQ(null->calls("updateBuffer"), 1);  // its buffer was new
  null->resetCalls();
  t->begin();
  EXPECT_EQ(null->calls(), 0);
  // A changed parameter uploads its buffer, once.
  color->set(Vec4(1, 2, 3, 4));
  t->begin();
  t->begin();
  EXPECT_EQ(null->calls(), 1);
  EXPECT_EQ(null->calls("updateBuffer"), 1);
}

TEST_F(ShaderBinding, ChangedImagesBindInOneRangeFromTheTop) {
  t->begin();  // both empty
  null->resetCalls();
  b->image = &first;
  t->begin();
  EXPECT_EQ(null->calls("setShaderResources"), 1);
  Platform::GpuNullDevice::Range r = null->lastRange("setShaderResources");
  EXPECT_EQ(r.stage, GPU_STAGE_PIXEL);
  EXPECT_EQ(r.slot, 2);
  EXPECT_EQ(r.count, 1);
  a->image = &second;
  b->image = &third;
  null->resetCalls();
  t->begin();
  EXPECT_EQ(null->calls("setShaderResources"), 1);
  r = null->lastRange("setShaderResources");
  EXPECT_EQ(r.slot, 0);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(null->boundShaderResource(GPU_STAGE_PIXEL, 0), second.view);
  EXPECT_EQ(null->boundShaderResource(GPU_STAGE_PIXEL, 2), third.view);
}

// After a reset the caches know nothing: every slot is bound again, and a slot in between that
// the technique does not use goes to the device empty rather than as the unknown marker.
TEST_F(ShaderBinding, AResetRebindsEverySlot) {
  a->image = &first;
  b->image = &second;
  t->begin();
  ResetShaderCaches();
  null->resetCalls();
  t->begin();
  EXPECT_EQ(null->calls("setShader"), 4);  // vertex, pixel, and the absent hull and domain
  EXPECT_EQ(null->calls("setShaderResources"), 1);
  EXPECT_EQ(null->calls("setConstantBuffers"), 1);
  EXPECT_EQ(null->boundShaderResource(GPU_STAGE_PIXEL, 1), nullptr);
  EXPECT_EQ(null->boundShaderResource(GPU_STAGE_PIXEL, 0), first.view);
}

TEST_F(ShaderBinding, ANewViewAtADeletedImagesAddressIsBound) {
  a->image = &first;
  t->begin();
  Platform::GpuView *gone = first.view;
  first.del();
  // Whatever object the device makes next may sit at that address: stand one there.
  Image reborn;
  reborn.view = gone;
  a->image = &reborn;
  null->resetCalls();
  t->begin();
  EXPECT_EQ(null->calls("setShaderResources"), 1);
  reborn.view = nullptr;
  // An image that dies also leaves its slot.
  {
    Image brief;
    ASSERT_TRUE(brief.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1));
    b->image = &brief;
  }
  EXPECT_EQ(b->image, nullptr);
}

TEST_F(ShaderBinding, SwitchingTechniquesBindsOnlyWhatDiffers) {
  a->image = &first;
  t->begin();
  null->resetCalls();
  u->begin();  // same shaders, no links
  EXPECT_EQ(null->calls(), 0);
}

TEST_F(ShaderBinding, FixedSlotBuffersAreBoundToEveryStage) {
  Ko::Test::ShaderFolder more;
  Tool::ShdrBuffer fixed = OneParamBuffer("Fixed", 16, "FixedValue", 16, 16, 1, {{0, 0, 16}});
  fixed.slot = 5;
  more.write("fixed", ProbeFile({fixed}, {"F"}));
  null->resetCalls();
  ASSERT_NE(ShaderFiles.acquire(u"fixed"), nullptr);
  Platform::GpuBuffer *buffer = GetShaderBuffer("Fixed")->buffer;
  for (Int stage = 0; stage < 4; ++stage)
    EXPECT_EQ(null->boundConstantBuffer(Platform::GPU_STAGE(stage), 5), buffer) << stage;
  EXPECT_EQ(null->calls("setConstantBuffers"), 4);
}
}  // namespace
}  // namespace Ko
