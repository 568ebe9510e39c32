#include "engine/graphics/display_states.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_null.h"

namespace Ko {
namespace {
using namespace Platform;

// The display on the null device, with the state freshly restored and the call log empty.
class DisplayStates : public ::testing::Test {
 protected:
  void SetUp() override {
    MainApp.window = nullptr;
    D.asked = VecI2(200, 100);
    D.fullScreen = false;
    Display::useNullDevice = true;
    static_cast<DisplayState &>(D) = DisplayState();
    ASSERT_TRUE(D.create());
    null = static_cast<GpuNullDevice *>(Display::device);
    null->resetCalls();
  }
  void TearDown() override {
    D.del();
    DisplayStateServices = DisplayStateHooks();
    Display::useNullDevice = false;
  }
  const GpuDepthStencilDesc &boundDepth() { return null->boundDepthStencil()->depthStencil(); }
  const GpuRasterizerDesc &boundRaster() { return null->boundRasterizer()->rasterizer(); }
  GpuNullDevice *null = nullptr;
};

TEST_F(DisplayStates, TablesAreBuiltOnceWithTheirIndexes) {
  for (Int i = 0; i < BLEND_STATES; ++i) ASSERT_NE(BlendStates[i], nullptr);
  for (Int i = 0; i < DEPTH_STENCIL_STATES; ++i) ASSERT_NE(DepthStencilStates[i], nullptr);
  for (Int i = 0; i < RASTERIZER_STATES; ++i) ASSERT_NE(RasterizerStates[i], nullptr);
  EXPECT_EQ(null->stats().states, BLEND_STATES + DEPTH_STENCIL_STATES + RASTERIZER_STATES);
  // Spot checks of what each index holds.
  const GpuBlendDesc &b1 = BlendStates[1]->blend();
  EXPECT_TRUE(b1.enable);
  EXPECT_EQ(b1.srcColor, GPU_BLEND_SRC_ALPHA);
  EXPECT_EQ(b1.dstAlpha, GPU_BLEND_ONE);
  EXPECT_FALSE(BlendStates[0]->blend().enable);
  EXPECT_EQ(BlendStates[14]->blend().dstColor, GPU_BLEND_INV_SRC_COLOR);
  const GpuDepthStencilDesc &ds = DepthStencilStates[DepthStencilIndex(6, true, false, 3)]->depthStencil();
  EXPECT_TRUE(ds.depthEnable);
  EXPECT_FALSE(ds.depthWrite);
  EXPECT_EQ(ds.depthFunc, GPU_EQUAL);
  EXPECT_TRUE(ds.stencilEnable);
  EXPECT_EQ(ds.readMask, 0x04);
  EXPECT_EQ(ds.writeMask, 0x00);
  EXPECT_EQ(ds.passOp, GPU_STENCIL_KEEP);
  const GpuRasterizerDesc &r = RasterizerStates[RasterizerIndex(1, true, true, false, true, false, true)]->rasterizer();
  EXPECT_EQ(r.cull, GPU_CULL_BACK);
  EXPECT_EQ(r.fill, GPU_FILL_SOLID);
  EXPECT_TRUE(r.scissor);
  EXPECT_FALSE(r.depthClip);
  EXPECT_TRUE(r.frontCCW);
  EXPECT_FLOAT_EQ(r.slopeScaledDepthBias, -2.0f);
  EXPECT_TRUE(r.antialiasedLines);  // class 6
  EXPECT_FALSE(r.multisample);
}

TEST_F(DisplayStates, SettingTheCurrentValueMakesNoDeviceCall) {
  EXPECT_EQ(D.alpha(D.blend), 1);
  D.depth(D.depthTest);
  D.depthWrite(D.depthWriteOn);
  D.depthFunc(D.depthFuncValue);
  D.stencil(D.stencilMode);
  D.stencilRef(D.stencilRefValue);
  D.cull(D.cullBack);
  D.wire(D.wireOn);
  D.depthClip(D.depthClipOn);
  D.depthBias(D.depthBiasMode);
  D.lineSmooth(D.lineSmoothOn);
  D.frontFace();
  D.scissor(D.scissorRect);
  D.viewport(D.viewportRect);
  D.topology(D.topologyValue);
  D.inputLayout(D.inputLayoutValue);
  D.linearColors(D.linearColorsOn);
  D.samplers2D();
  D.alphaFactor(D.blendFactorColor);
  EXPECT_EQ(null->calls(), 0);
  // A change is one bind of the pre-built object.
  EXPECT_EQ(D.alpha(3), 1);
  EXPECT_EQ(null->calls(), 1);
  EXPECT_EQ(null->boundBlend(), BlendStates[3]);
  EXPECT_EQ(D.alpha(3), 3);
  EXPECT_EQ(null->calls(), 1);
  // Out of range changes nothing.
  EXPECT_EQ(D.alpha(16), 3);
  D.depthFunc(0);
  D.stencil(11);
  EXPECT_EQ(null->calls(), 1);
}

TEST_F(DisplayStates, DepthLockKeepsTheTestSwitch) {
  D.depth(true);
  D.depthLock(true);
  D.depth(false);
  EXPECT_TRUE(D.depthTest);
  EXPECT_TRUE(boundDepth().depthEnable);
  D.depthUnlock();
  D.depth(false);
  EXPECT_FALSE(D.depthTest);
  EXPECT_FALSE(boundDepth().depthEnable);

  D.depthReadLocked(5);
  D.depth(false);
  EXPECT_TRUE(D.depthTest);
  EXPECT_FALSE(boundDepth().depthWrite);
  EXPECT_EQ(boundDepth().depthFunc, GPU_GREATER);

  // Default: write on, greater-equal without the renderer's flag, the lock cleared.
  D.depthDefault();
  EXPECT_FALSE(D.depthLocked);
  EXPECT_TRUE(D.depthTest);
  EXPECT_EQ(boundDepth().depthFunc, GPU_GREATER_EQUAL);
  DisplayStateServices.depthGreater = [] { return true; };
  null->resetCalls();
  D.depthDefault();
  EXPECT_EQ(boundDepth().depthFunc, GPU_GREATER);
  D.depthDefault();
  EXPECT_EQ(null->calls("setDepthStencilState"), 1);
}

TEST_F(DisplayStates, StencilReferenceGoesWithEveryBind) {
  D.stencil(3, 1);
  EXPECT_EQ(null->boundStencilRef(), 1u);
  EXPECT_EQ(null->boundDepthStencil(), DepthStencilStates[DepthStencilIndex(3, D.depthTest, D.depthWriteOn, 5)]);
  D.depthWrite(false);
  EXPECT_EQ(null->boundStencilRef(), 1u);
  D.stencilRef(2);
  EXPECT_EQ(null->boundStencilRef(), 2u);
}

TEST_F(DisplayStates, ClipRectanglesDriveTheScissor) {
  // Screen units stand for pixels here: the renderer's conversion is not in this test.
  Rect clip(10, 20, 50, 60);
  D.clip(&clip);
  EXPECT_TRUE(D.scissorOn);
  EXPECT_TRUE(boundRaster().scissor);
  EXPECT_EQ(null->boundScissor().left, 10);
  EXPECT_EQ(null->boundScissor().bottom, 60);

  // Not allowed: the test goes off; allowed again: back with the same rectangle.
  D.clipAllow(false);
  EXPECT_FALSE(D.scissorOn);
  EXPECT_FALSE(boundRaster().scissor);
  D.clipAllow(true);
  EXPECT_TRUE(boundRaster().scissor);
  EXPECT_EQ(null->boundScissor().right, 50);

  // A rectangle that is empty in pixels clips everything, the test staying on.
  Rect empty(30, 30, 30.2f, 40);
  D.clip(&empty);
  EXPECT_TRUE(boundRaster().scissor);
  GpuRect s = null->boundScissor();
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.right, 0);
  EXPECT_EQ(s.bottom, 0);

  D.clip(nullptr);
  EXPECT_FALSE(D.clipOn);
  EXPECT_FALSE(boundRaster().scissor);
}

TEST_F(DisplayStates, LineSmoothIsRecordedWithoutADevice) {
  D.del();
  GpuDevice *keep = Display::device;
  Display::device = nullptr;
  EXPECT_FALSE(D.lineSmooth(true));
  EXPECT_TRUE(D.lineSmoothOn);
  EXPECT_TRUE(D.lineSmooth(false));
  Display::device = keep;
  D.create();
}

TEST_F(DisplayStates, MirroredViewsFlipTheFrontFaceOutsideShadowMaps) {
  static Bool mirror = true;
  static Int stage = 0;
  DisplayStateServices.mirror = [] { return mirror; };
  DisplayStateServices.renderStage = [] { return stage; };
  D.frontFace();
  EXPECT_TRUE(D.frontCCW);
  EXPECT_TRUE(boundRaster().frontCCW);
  stage = 8;
  D.frontFace();
  EXPECT_FALSE(D.frontCCW);
  mirror = false;
  stage = 0;
}

TEST_F(DisplayStates, ClipPlaneAndTheTwoDThreeDSwitch) {
  static Vec4 param;
  DisplayStateServices.setClipPlaneParam = [](const Vec4 &p) { param = p; };
  DisplayStateServices.mirror = [] { return true; };
  DisplayStateServices.wireframe = [] { return true; };
  static GpuState *material = reinterpret_cast<GpuState *>(0x10);
  DisplayStateServices.sampler = [](SAMPLER_ID id) { return id == SAMPLER_MATERIAL_3D ? material : nullptr; };
  D.clipPlane(VecD(0, 2, 0), Vec(0, 1, 0));
  EXPECT_EQ(param.w, 1.0f);  // not active yet
  D.set3D();
  EXPECT_TRUE(D.clipPlaneOn);
  EXPECT_TRUE(null->boundClipPlane());  // the device cuts what the plane's shaders clip
  EXPECT_FLOAT_EQ(param.y, 1.0f);
  EXPECT_FLOAT_EQ(param.w, -2.0f);
  EXPECT_TRUE(D.wireOn);
  EXPECT_FALSE(D.sampler2DOn);
  EXPECT_EQ(null->boundSampler(GPU_STAGE_PIXEL, 0), material);
  D.set2D();
  EXPECT_FALSE(D.clipPlaneOn);
  EXPECT_FALSE(null->boundClipPlane());
  EXPECT_EQ(param.w, 1.0f);
  EXPECT_FALSE(D.wireOn);
  EXPECT_TRUE(D.sampler2DOn);
  EXPECT_EQ(null->boundSampler(GPU_STAGE_PIXEL, 0), nullptr);

  // The stages' switch: on only while a mirrored view draws.
  D.clipPlane(true);
  EXPECT_TRUE(null->boundClipPlane());
  EXPECT_FLOAT_EQ(param.w, -2.0f);
  D.clipPlane(false);
  DisplayStateServices.mirror = [] { return false; };
  D.clipPlane(true);
  EXPECT_FALSE(D.clipPlaneOn);
  EXPECT_FALSE(null->boundClipPlane());
  EXPECT_EQ(param.w, 1.0f);
}

TEST_F(DisplayStates, BlendFactorFollowsTheColourTable) {
  D.alphaFactor(0x80FF0080u);  // r 0x80, g 0, b 0xFF, a 0x80
  EXPECT_NEAR(D.blendFactor.x, 0.2158f, 1e-3);
  EXPECT_FLOAT_EQ(D.blendFactor.z, 1.0f);
  EXPECT_NEAR(D.blendFactor.w, 128 / 255.0f, 1e-6);
  null->resetCalls();
  D.linearColors(false);
  EXPECT_NEAR(D.blendFactor.x, 128 / 255.0f, 1e-6);
  EXPECT_EQ(null->calls("setBlendState"), 1);
  D.linearColors(true);  // the colour table is process-wide: later tests expect the default
}

TEST(DisplayStatesDeath, FailedStateCreationIsFatal) {
  // A device that refuses every blend state.
  class Refusing : public GpuNullDevice {
   public:
    GpuState *createBlendState(const GpuBlendDesc &) override { return nullptr; }
  };
  EXPECT_EXIT(
      {
        Display::device = new Refusing;
        D.DisplayState::create();
      },
      ::testing::ExitedWithCode(255), "Can't create a Blend State");
}
}  // namespace
}  // namespace Ko
