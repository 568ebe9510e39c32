#include "engine/graphics/display_states.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include <cstring>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu_null.h"

namespace Ko {
namespace {
using namespace Platform;

// The display on the null device, with the state freshly restored and the call log empty; the
// renderer's flags as the program starts.
class DisplayStates : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCamMatrixInv = CamMatrixInv;
    ResetRenderer();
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
    ResetRenderer();
    CamMatrixInv = savedCamMatrixInv;
    Display::useNullDevice = false;
  }
  static void ResetRenderer() {
    Renderer.firstPass = true;
    Renderer.mirrorStage = Renderer.wireframe = false;
    Renderer.stage = 0;
    CamMatrixInv = MatrixM(VecD(0, 0, 0));
  }
  MatrixM savedCamMatrixInv;
  const GpuDepthStencilDesc &boundDepth() { return null->boundDepthStencil()->depthStencil(); }
  const GpuRasterizerDesc &boundRaster() { return null->boundRasterizer()->rasterizer(); }
  GpuNullDevice *null = nullptr;
};

TEST_F(DisplayStates, TablesAreBuiltOnceWithTheirIndexes) {
  for (Int i = 0; i < BLEND_STATES; ++i) ASSERT_NE(BlendStates[i], nullptr);
  for (Int i = 0; i < DEPTH_STENCIL_STATES; ++i) ASSERT_NE(DepthStencilStates[i], nullptr);
  for (Int i = 0; i < RASTERIZER_STATES; ++i) ASSERT_NE(RasterizerStates[i], nullptr);
  // Beside the tables, only the shader system's nine samplers.
  EXPECT_EQ(null->stats().states, BLEND_STATES + DEPTH_STENCIL_STATES + RASTERIZER_STATES + 9);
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

  // Default: write on, greater-equal in the renderer's additional light passes, the lock cleared.
  Renderer.firstPass = false;
  D.depthDefault();
  EXPECT_FALSE(D.depthLocked);
  EXPECT_TRUE(D.depthTest);
  EXPECT_EQ(boundDepth().depthFunc, GPU_GREATER_EQUAL);
  Renderer.firstPass = true;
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
  // Screen units of the 200 x 100 back buffer, (-2, -1) to (2, 1): 50 pixels a unit, y up.
  ASSERT_EQ(D.half, Vec2(2, 1));
  Rect clip(-1.8f, -0.2f, -1.0f, 0.6f);  // pixels (10, 20) to (50, 60)
  D.clip(&clip);
  EXPECT_TRUE(D.scissorOn);
  EXPECT_TRUE(boundRaster().scissor);
  EXPECT_EQ(null->boundScissor().left, 10);
  EXPECT_EQ(null->boundScissor().top, 20);
  EXPECT_EQ(null->boundScissor().bottom, 60);

  // Not allowed: the test goes off; allowed again: back with the same rectangle.
  D.clipAllow(false);
  EXPECT_FALSE(D.scissorOn);
  EXPECT_FALSE(boundRaster().scissor);
  D.clipAllow(true);
  EXPECT_TRUE(boundRaster().scissor);
  EXPECT_EQ(null->boundScissor().right, 50);

  // A rectangle that is empty in pixels clips everything, the test staying on.
  Rect empty(-1.4f, -0.4f, -1.396f, 0.4f);  // 0.2 pixels wide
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
  D.frontFace();
  EXPECT_FALSE(D.frontCCW);
  Renderer.mirrorStage = true;
  D.frontFace();
  EXPECT_TRUE(D.frontCCW);
  EXPECT_TRUE(boundRaster().frontCCW);
  Renderer.stage = 8;
  D.frontFace();
  EXPECT_FALSE(D.frontCCW);
  EXPECT_FALSE(boundRaster().frontCCW);
}

TEST_F(DisplayStates, ClipPlaneAndTheTwoDThreeDSwitch) {
  // The main set's "ClipPlane" over a byte record, and the shader system's samplers.
  Byte bytes[16 + 32] = {};
  Bool changed = false;
  ShaderParam clipPlane;
  clipPlane.data = bytes;
  clipPlane.size = 16;
  clipPlane.changed = &changed;
  MainShaders.ClipPlane = &clipPlane;
  struct Param {
    const Byte *bytes;
    Vec4 operator()() const {
      Vec4 v;
      std::memcpy(&v, bytes, sizeof v);
      return v;
    }
  } param{bytes};
  CreateSamplerStates();
  GpuState *material = SamplerDefault, *flat = SamplerLinearClamp;
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material, flat);
  Renderer.mirrorStage = Renderer.wireframe = true;
  CamMatrixInv = MatrixM(VecD(0, -1, 0));  // the camera one unit up
  D.clipPlane(VecD(0, 2, 0), Vec(0, 1, 0));
  EXPECT_EQ(param().w, 1.0f);  // not active yet
  D.set3D();
  EXPECT_TRUE(D.clipPlaneOn);
  EXPECT_TRUE(null->boundClipPlane());  // the device cuts what the plane's shaders clip
  EXPECT_FLOAT_EQ(param().y, 1.0f);
  EXPECT_FLOAT_EQ(param().w, -1.0f);  // in view space
  EXPECT_TRUE(D.wireOn);
  EXPECT_FALSE(D.sampler2DOn);
  EXPECT_EQ(null->boundSampler(GPU_STAGE_PIXEL, 0), material);
  D.set2D();
  EXPECT_FALSE(D.clipPlaneOn);
  EXPECT_FALSE(null->boundClipPlane());
  EXPECT_EQ(param().w, 1.0f);
  EXPECT_FALSE(D.wireOn);
  EXPECT_TRUE(D.sampler2DOn);
  EXPECT_EQ(null->boundSampler(GPU_STAGE_PIXEL, 0), flat);

  // The stages' switch: on only while a mirrored view draws.
  D.clipPlane(true);
  EXPECT_TRUE(null->boundClipPlane());
  EXPECT_FLOAT_EQ(param().w, -1.0f);
  D.clipPlane(false);
  Renderer.mirrorStage = false;
  D.clipPlane(true);
  EXPECT_FALSE(D.clipPlaneOn);
  EXPECT_FALSE(null->boundClipPlane());
  EXPECT_EQ(param().w, 1.0f);
  MainShaders.ClipPlane = nullptr;
  ReleaseSamplerStates();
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
