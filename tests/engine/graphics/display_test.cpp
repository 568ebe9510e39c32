/*
 * Runs the one global display D through creation, presenting, resizing, resets and shutdown, on a
 * hidden OpenGL window and on the null device. Each test sets its inputs in globals (MainApp,
 * D.asked, D.fullScreen, Display::useNullDevice) and then calls D.create, D.findMode or D.reset,
 * reading results from D, the swap chain description and the device's counters. Threaded tests
 * rely on the main thread running the work other threads queue. Since the globals outlive a test,
 * whatever a test changes has to be put back before the next one. Failures that end the program
 * are checked as death tests.
 */
#include "engine/graphics/display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/graphics/image_type.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/math/graphics_link.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
namespace {
using namespace Platform;

// A display on a hidden OpenGL window of 64x32.
class DisplayGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // MainApp.window has to be set before D.create, because without a window there is no OpenGL
    // surface and the device cannot be made.
    ASSERT_TRUE(VideoInit());
    window = WindowCreate(u"display", 0, 0, 64, 32, WINDOW_HIDDEN | WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr);
    MainApp.window = window;
    MainApp.windowSize = VecI2(64, 32);
    D.asked = VecI2(64, 32);
    D.fullScreen = false;
    Display::useNullDevice = false;
    ASSERT_TRUE(D.create());
    ASSERT_TRUE(D.created());
  }
  void TearDown() override {
    // The display goes before its window, since the device still draws on that window's surface.
    D.del();
    // Hooks are process-wide, so one installed by a test would otherwise be called by the next
    // display.
    DisplayServicesHooks = DisplayHooks();
    MainApp.window = nullptr;
    WindowDestroy(window);
  }
  // Makes a texture that can be drawn into and also read by shaders. The caller owns it and must
  // release it before the display is deleted.
  GpuTexture *target(Int w, Int h) {
    GpuTextureDesc d;
    d.width = w;
    d.height = h;
    d.format = 28;
    d.bind = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
    return Display::device->createTexture(d, nullptr);
  }
  // One frame as the frame loop runs it: the lock held from the draw to the present.
  void frame() {
    SyncLocker lock(D.lock());
    // canDraw runs the work that other threads have queued, so calling frame in a loop is what
    // lets a waiting worker finish.
    if (DisplayServices.canDraw) DisplayServices.canDraw();
    const Flt black[4] = {0, 0, 0, 1};
    Display::device->clearRenderTarget(D.backBufferView(), black);
    D.present();
  }
  NativeWindow *window = nullptr;
};

// The clear colour is linear and the stored bytes are sRGB: 0.5 becomes 1.055 * 0.5^(1/2.4) -
// 0.055 = 0.735, and times 255 that rounds to 188. Alpha has no curve, so 1 stays 255.
TEST_F(DisplayGl, ClearedBackBufferCapturesAsSrgbAndPresents) {
  EXPECT_EQ(D.backBufferTexture()->desc().format, 29);
  EXPECT_EQ(D.backBufferTexture()->desc().width, 64);
  const Flt half[4] = {0.5f, 0.5f, 0.5f, 1};
  Display::device->clearRenderTarget(D.backBufferView(), half);
  std::vector<Byte> px(64 * 32 * 4);
  ASSERT_TRUE(Display::device->readTexture(D.backBufferTexture(), 0, px.data(), 64 * 4, 0));
  // Byte offsets of the first pixel, the one at column 40 of row 16, and the last one, so a clear
  // or a read that covers only part of the buffer is noticed.
  for (Int i : {0, 64 * 4 * 16 + 40 * 4, 64 * 32 * 4 - 4}) {
    EXPECT_EQ(px[i + 0], 188) << i;
    EXPECT_EQ(px[i + 1], 188) << i;
    EXPECT_EQ(px[i + 2], 188) << i;
    EXPECT_EQ(px[i + 3], 255) << i;
  }
  EXPECT_TRUE(D.present());
  EXPECT_FALSE(D.presentFailed);
}

TEST_F(DisplayGl, CapsAndSupportTableFollowTheTypeRules) {
  EXPECT_EQ(D.featureClass, 6);
  EXPECT_EQ(D.maxSamples, 8);
  EXPECT_EQ(D.maxTextureSize, 8192);
  EXPECT_EQ(D.maxAnisotropy, 16);
  // The type table takes what the device found its driver to have.
  for (Int i = 0; i < IMAGE_TYPE_NUM; ++i)
    EXPECT_EQ(ImageTypes[i].support, ImageTypes[i].format ? Display::device->formatSupport(ImageTypes[i].format) : 0)
        << "type " << i;
  // The shared exponent format can be sampled but not drawn into, and BC1 is supported for 2D but
  // not 3D images. ETC2 has no format here, so by the loop's rule its support is 0.
  EXPECT_TRUE(ImageTypes[R9G9B9E5F].support & IMAGE_SUPPORT_2D);
  EXPECT_FALSE(ImageTypes[R9G9B9E5F].support & IMAGE_SUPPORT_RT);
  EXPECT_TRUE(ImageTypes[BC1].support & IMAGE_SUPPORT_2D);
  EXPECT_FALSE(ImageTypes[BC1].support & IMAGE_SUPPORT_3D);
  EXPECT_EQ(ImageTypes[ETC2].format, 0);
  EXPECT_EQ(ImageTypes[ETC2].support, 0);
}

TEST_F(DisplayGl, WorkerCreatesTextureWhileFramesRun) {
  std::vector<Byte> bytes(16 * 8 * 4);
  // 7 is odd, so 256 successive bytes all differ. Swapped channels or a row read from the wrong
  // place would therefore not compare equal.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = Byte(i * 7 + 3);
  std::atomic<GpuTexture *> made{nullptr};
  std::atomic<Bool> done{false};
  Long queued_before = Display::device->stats().queued;
  std::thread worker([&] {
    GpuTextureDesc d;
    d.width = 16;
    d.height = 8;
    d.format = 28;
    GpuSubresourceData init{bytes.data(), 16 * 4, 0};
    SyncLocker lock(D.lock());
    made = Display::device->createTexture(d, &init);
    done = true;
  });
  while (!done) frame();
  // Joined only once done is set: the main thread has to keep running frames until then, or the
  // worker's queued work would never run. It also comes before the first ASSERT, as leaving the
  // test with an unjoined std::thread terminates the process.
  worker.join();
  ASSERT_NE(made.load(), nullptr);
  EXPECT_GT(Display::device->stats().queued, queued_before);  // it went through the queue
  // One more frame runs whatever may still be queued before the texture is read back.
  frame();
  std::vector<Byte> back(bytes.size());
  ASSERT_TRUE(Display::device->readTexture(made, 0, back.data(), 16 * 4, 0));
  EXPECT_EQ(back, bytes);
  made.load()->release();
}

TEST_F(DisplayGl, WorkerReadsBackMainThreadTarget) {
  GpuTexture *rt = target(8, 4);
  ASSERT_NE(rt, nullptr);
  GpuView *view = Display::device->createRenderTargetView(rt, 0);
  const Flt colour[4] = {1, 0.5f, 0, 1};
  Display::device->clearRenderTarget(view, colour);
  // Filled with 7, a value no channel is expected to have, so pixels the read never wrote cannot
  // pass. Zeros would hide a missing blue channel.
  std::vector<Byte> px(8 * 4 * 4, 7);
  std::atomic<Bool> done{false}, ok{false};
  std::thread worker([&] {
    // Held like a loader holds it: the read gives it up while it waits.
    SyncLocker lock(D.lock());
    ok = Display::device->readTexture(rt, 0, px.data(), 8 * 4, 0);
    done = true;
  });
  while (!done) frame();
  worker.join();
  ASSERT_TRUE(ok);
  for (Int i = 0; i < 8 * 4; ++i) {
    EXPECT_EQ(px[i * 4 + 0], 255);
    // This target stores linear values: 0.5 * 255 = 127.5 rounds to 128, where the sRGB back
    // buffer gives 188.
    EXPECT_EQ(px[i * 4 + 1], 128);
    EXPECT_EQ(px[i * 4 + 2], 0);
    EXPECT_EQ(px[i * 4 + 3], 255);
  }
  view->release();
  rt->release();
}

TEST_F(DisplayGl, WindowResizeResizesBackBuffer) {
  WindowSetSize(window, 80, 48);
  ASSERT_NE(DisplayServices.resize, nullptr);
  // The hook is called directly, with the size the window was just given, so the test does not
  // depend on a window event arriving.
  DisplayServices.resize(80, 48);
  ASSERT_NE(D.backBufferTexture(), nullptr);
  EXPECT_EQ(D.backBufferTexture()->desc().width, 80);
  EXPECT_EQ(D.backBufferTexture()->desc().height, 48);
  EXPECT_EQ(D.size, VecI2(80, 48));
  // The new buffer is a working target.
  const Flt red[4] = {1, 0, 0, 1};
  Display::device->clearRenderTarget(D.backBufferView(), red);
  std::vector<Byte> px(80 * 48 * 4);
  ASSERT_TRUE(Display::device->readTexture(D.backBufferTexture(), 0, px.data(), 80 * 4, 0));
  // Red and green of the bottom right pixel (79, 47), which lies outside the old 64x32 buffer.
  EXPECT_EQ(px[px.size() - 4], 255);
  EXPECT_EQ(px[px.size() - 3], 0);
  EXPECT_TRUE(D.present());
}

TEST_F(DisplayGl, PresentFromThePresentThreadIsQueuedForTheDeviceThread) {
  Long queued = Display::device->stats().queued;
  Bool ok = false;
  std::thread flip([&] {
    SyncLocker lock(D.lock());
    ok = D.present();
  });
  // No frames run during this join, so it returns only because present queues its work without
  // waiting for the device thread. A present that waited would deadlock here.
  flip.join();
  // True means the present was accepted, not shown: it is still counted as waiting below, until
  // canDraw runs it.
  EXPECT_TRUE(ok);
  EXPECT_EQ(Display::device->stats().queued, queued + 1);
  EXPECT_EQ(Display::device->stats().waiting, 1);
  ASSERT_NE(DisplayServices.canDraw, nullptr);
  EXPECT_TRUE(DisplayServices.canDraw());  // the frame's next use runs it
  EXPECT_EQ(Display::device->stats().waiting, 0);
}

// The shaders and the renderer are up before the GUI is made; the GUI goes first, with them still
// there and the gamma not yet restored; every driver object goes with the display.
struct SeenByGui {
  Bool mainShaders = false, samplers = false, matrixBuffers = false, depthTarget = false, renderer = false,
       batcher = false, gammaKept = false;
};
// At namespace scope because the hooks' lambdas capture nothing and still have to store what they
// see.
SeenByGui AtGuiCreate, AtGuiDel;
// Takes a snapshot of what exists at the moment of the call. It is also used after the display is
// deleted, hence the test of the main shader set before searching it.
SeenByGui Look() {
  SeenByGui s;
  s.mainShaders = MainShaders.main && MainShaders.main->find("Draw2DFlat");
  s.samplers = SamplerFor(SAMPLER_POINT) != nullptr;
  s.matrixBuffers = ShaderServices.viewMatrix != nullptr;
  s.depthTarget = Renderer.ownDepth.is() && Renderer.defaultDepth == &Renderer.ownDepth;
  s.renderer = Renderer.earlyZTechnique != nullptr && Renderer.positionTechnique != nullptr;
  s.batcher = Batcher.vb.is();
  s.gammaKept = D.gamma != 0;
  return s;
}

TEST(DisplayShutDown, ReleasesInOrderAndLeavesNoDriverObject) {
  ASSERT_TRUE(VideoInit());
  NativeWindow *window = WindowCreate(u"display", 0, 0, 32, 32, WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr);
  MainApp.window = window;
  D.asked = VecI2(32, 32);
  D.fullScreen = false;
  Display::useNullDevice = false;
  // Counted before the display exists, so the same number after D.del proves that everything made
  // in between was released.
  Long before = GpuGLLiveObjects();
  // Starting from all false, a hook that is never called fails the checks below.
  AtGuiCreate = AtGuiDel = SeenByGui();
  DisplayHooks &h = DisplayServicesHooks;
  // Installed before D.create, which calls guiCreate while it runs.
  h.guiCreate = [] { AtGuiCreate = Look(); };
  h.guiDelDevice = [] { AtGuiDel = Look(); };
  ASSERT_TRUE(D.create());
  EXPECT_TRUE(D.ready);
  EXPECT_GT(GpuGLLiveObjects(), before);
  // A texture and a view made and given back during the run.
  GpuTextureDesc d;
  d.width = d.height = 4;
  d.format = 28;
  GpuTexture *t = Display::device->createTexture(d, nullptr);
  GpuView *v = Display::device->createShaderView(t, 29);
  v->release();
  t->release();
  // Any value but 0 will do: it lets the guiDelDevice snapshot tell whether the gamma was still
  // set when the GUI was released.
  D.gamma = 0.5f;
  D.del();
  for (const SeenByGui *s : {&AtGuiCreate, &AtGuiDel}) {
    EXPECT_TRUE(s->mainShaders);
    EXPECT_TRUE(s->samplers);
    EXPECT_TRUE(s->matrixBuffers);
    EXPECT_TRUE(s->depthTarget);
    EXPECT_TRUE(s->renderer);
    EXPECT_TRUE(s->batcher);
  }
  EXPECT_TRUE(AtGuiDel.gammaKept);
  EXPECT_FALSE(D.ready);
  EXPECT_FALSE(D.created());
  EXPECT_EQ(D.resolutionCount, 0);
  SeenByGui after = Look();
  EXPECT_FALSE(after.mainShaders);
  EXPECT_FALSE(after.samplers);
  EXPECT_FALSE(after.depthTarget);
  EXPECT_FALSE(after.renderer);
  EXPECT_FALSE(after.batcher);
  EXPECT_EQ(ShaderFiles.count(), 0);
  EXPECT_EQ(GpuGLLiveObjects(), before);
  for (const ImageTypeInfo &row : ImageTypes) EXPECT_EQ(row.support, 0);
  DisplayServicesHooks = DisplayHooks();
  MainApp.window = nullptr;
  WindowDestroy(window);
}

// Headless, on the null device.
class DisplayNull : public ::testing::Test {
 protected:
  void SetUp() override {
    MainApp.window = nullptr;
    D.asked = VecI2(320, 180);
    D.fullScreen = false;
    D.presentFailed = false;
    Display::useNullDevice = true;
    ASSERT_TRUE(D.create());
    // The cast is valid because useNullDevice made D.create build a GpuNullDevice.
    null = static_cast<GpuNullDevice *>(Display::device);
  }
  void TearDown() override {
    D.del();
    // Left on, this would give the OpenGL tests a null device.
    Display::useNullDevice = false;
  }
  GpuNullDevice *null = nullptr;
};

TEST_F(DisplayNull, ResolutionsSortedAndWindowedSizeKept) {
  // The asked 320x180 is smaller than every listed mode, yet the swap chain keeps it: the list
  // matters to full screen only.
  ASSERT_EQ(D.resolutionCount, 3);
  EXPECT_EQ(D.resolutions[0], VecI2(640, 360));
  EXPECT_EQ(D.resolutions[1], VecI2(1280, 720));
  EXPECT_EQ(D.resolutions[2], VecI2(1920, 1080));
  EXPECT_EQ(Display::swapChainDesc.width, 320);
  EXPECT_EQ(Display::swapChainDesc.format, 29);
  EXPECT_EQ(Display::swapChainDesc.bufferCount, 3);  // vsync on
  EXPECT_EQ(Display::swapChainDesc.usage, 0x70u);
  EXPECT_TRUE(Display::swapChainDesc.windowed);
}

// The mode nearest in pixel count wins. For 1300x700 that is 910000 pixels, only 11600 away from
// 1280x720. Sizes beyond either end of the list get its largest or smallest mode.
TEST_F(DisplayNull, FullScreenPicksNearestAreaOrFailsWithoutModes) {
  D.fullScreen = true;
  struct Case {
    VecI2 asked, chosen;
  } cases[] = {{{1280, 720}, {1280, 720}}, {{1300, 700}, {1280, 720}}, {{5000, 3000}, {1920, 1080}},
               {{100, 100}, {640, 360}}};
  for (const Case &c : cases) {
    D.asked = c.asked;
    ASSERT_TRUE(D.findMode());
    EXPECT_EQ(D.size, c.chosen) << c.asked.x << "x" << c.asked.y;
    EXPECT_FALSE(Display::swapChainDesc.windowed);
    EXPECT_EQ(Display::swapChainDesc.scaling, 2);
  }
  VecI2 *none = nullptr;
  Int count = D.resolutionCount;
  // Sets the real list aside in none, and the second swap returns it before TearDown deletes the
  // display. The check between them is an EXPECT, so a failure cannot skip that swap.
  std::swap(D.resolutions, none);
  D.resolutionCount = 0;
  EXPECT_FALSE(D.findMode());
  std::swap(D.resolutions, none);
  D.resolutionCount = count;
  D.fullScreen = false;
}

// A headless window system lists its screen's one mode with no pixels; full screen then takes
// the screen's size (the asked one when the screen has none either) instead of a back buffer of
// none, and sizes with pixels still win.
TEST_F(DisplayNull, FullScreenPassesOverModesWithoutPixels) {
  D.fullScreen = true;
  VecI2 *old = D.resolutions;
  Int count = D.resolutionCount;
  VecI2 desktop = MainApp.desktopSize;
  // These lists live on the stack, so D must get its own list back before the test returns; the
  // loop uses only EXPECT for that reason. A mode with just one side of 0, like 0x720, is passed
  // over too.
  VecI2 empty[] = {VecI2(0, 0)}, mixed[] = {VecI2(0, 0), VecI2(0, 720), VecI2(1280, 720)};
  const struct {
    VecI2 *list;
    Int count;
    VecI2 screen, chosen;
  } cases[] = {{empty, 1, VecI2(1024, 768), VecI2(1024, 768)},
               {empty, 1, VecI2(0, 0), VecI2(1920, 1080)},
               {mixed, 3, VecI2(1024, 768), VecI2(1280, 720)}};
  for (const auto &c : cases) {
    D.resolutions = c.list;
    D.resolutionCount = c.count;
    MainApp.desktopSize = c.screen;
    D.asked = VecI2(1920, 1080);
    EXPECT_TRUE(D.findMode());
    EXPECT_EQ(D.size, c.chosen) << c.count << ", screen " << c.screen.x;
    EXPECT_EQ(Display::swapChainDesc.width, c.chosen.x);
    EXPECT_EQ(Display::swapChainDesc.height, c.chosen.y);
  }
  MainApp.desktopSize = desktop;
  D.resolutions = old;
  D.resolutionCount = count;
  D.fullScreen = false;
}

// The normal border adds 16 to the width and 39 to the height. 1910x1050 becomes 1926x1089, too
// large both ways, and is replaced by the maximised client of 1920x1040. 1900x1050 becomes
// 1916x1089, too tall only, and is kept.
TEST_F(DisplayNull, WindowedSizeBeyondTheWorkAreaBecomesTheMaximisedClient) {
  MainApp.desktopSize = VecI2(1920, 1080);
  MainApp.workArea = RectI(0, 0, 1920, 1040);
  MainApp.borderNormal = RectI(-8, -31, 8, 8);
  MainApp.borderMaximized = RectI(0, 0, 0, 0);
  struct Case {
    VecI2 asked, size;
  } cases[] = {{{1910, 1050}, {1920, 1040}}, {{1900, 1050}, {1900, 1050}}, {{800, 600}, {800, 600}}};
  for (const Case &c : cases) {
    D.asked = c.asked;
    ASSERT_TRUE(D.findMode());
    EXPECT_FALSE(D.fullScreen);
    EXPECT_EQ(D.size, c.size) << c.asked.x << "x" << c.asked.y;
    EXPECT_TRUE(Display::swapChainDesc.windowed);
  }
  MainApp.desktopSize = VecI2();
  MainApp.workArea = RectI();
  MainApp.borderNormal = RectI();
}

TEST_F(DisplayNull, FailedPresentsShowTheMessageOnceAndReportFalse) {
  EXPECT_TRUE(D.present());
  null->failPresents(true);
  EXPECT_FALSE(D.present());
  EXPECT_TRUE(D.presentFailed);
  // A second failure still returns false and leaves the flag set.
  EXPECT_FALSE(D.present());
  EXPECT_TRUE(D.presentFailed);
  null->failPresents(false);
  // The next display is no lost device.
  D.presentFailed = false;
}

// Up to one sample gives 1 and anything more gives 4, so 2 is raised while 8 and 40 are lowered.
TEST_F(DisplayNull, SamplesClampedByTheRules) {
  struct Case {
    Byte in, out;
  } cases[] = {{0, 1}, {1, 1}, {2, 4}, {8, 4}, {40, 4}};
  for (const Case &c : cases) {
    D.samples = c.in;
    D.getCaps();
    EXPECT_EQ(D.samples, c.out) << Int(c.in);
  }
  // Later frames expect the single sample the display starts with.
  D.samples = 1;
}

// A back buffer wider than the device's largest texture leaves the renderer without its depth
// target; a size that fits again brings the targets back.
TEST_F(DisplayNull, ResetNamesAndResult) {
  EXPECT_EQ(std::u16string(ResetResultName(0)), u"RESET_OK");
  EXPECT_EQ(std::u16string(ResetResultName(3)), u"RESET_RENDER_TARGET_FAILED");
  EXPECT_EQ(std::u16string(ResetResultName(9)), u"RESET_UNKNOWN");
  EXPECT_EQ(D.reset(), RESET_OK);
  EXPECT_TRUE(Renderer.ownDepth.is());
  Int width = Display::swapChainDesc.width;
  // reset takes its size from the swap chain description, so 8 pixels past the device's limit is
  // enough to make the targets fail. The old width has to be back before the next reset.
  Display::swapChainDesc.width = null->caps().maxTextureSize + 8;
  EXPECT_EQ(D.reset(), RESET_RENDER_TARGET_FAILED);
  EXPECT_FALSE(Renderer.ownDepth.is());
  Display::swapChainDesc.width = width;
  EXPECT_EQ(D.reset(), RESET_OK);
  EXPECT_TRUE(Renderer.ownDepth.is());
  EXPECT_EQ(Renderer.ownDepth.w(), width);
}

// The same failure that reset reports as a result ends the program with code 255 during create.
// The statement runs in a child process, so the globals it sets do not reach other tests.
TEST(DisplayDeath, RenderTargetFailureIsFatal) {
  EXPECT_EXIT(
      {
        Display::useNullDevice = true;
        MainApp.window = nullptr;
        D.asked = VecI2(Platform::GpuNullDevice().caps().maxTextureSize + 8, 64);
        D.create();
      },
      ::testing::ExitedWithCode(255), "Can't create Render Targets.");
}

TEST(DisplayDeath, NoDeviceWithoutSoftwareFlagIsFatal) {
  EXPECT_EXIT(
      {
        Display::useNullDevice = false;
        MainApp.window = nullptr;  // no OpenGL surface: the device cannot be made
        MainApp.flags &= ~UInt(AllowSoftwareDevice);
        D.create();
      },
      ::testing::ExitedWithCode(255), "Can't create Direct3D Device.");
  // The message follows the application's language: with 21 the Polish text is expected.
  EXPECT_EXIT(
      {
        Display::useNullDevice = false;
        MainApp.window = nullptr;
        MainApp.language = 21;
        D.create();
      },
      ::testing::ExitedWithCode(255), "Nie można utworzyć Direct3D.");
}
}  // namespace
}  // namespace Ko
