#include "engine/graphics/display.h"

#include "engine/core/timer.h"

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/app/state.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/graphics/image_type.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/platform/gpu/gpu_gl.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/platform/sdl/message_box_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
DisplayHooks DisplayServicesHooks;
Display D;
Platform::GpuDevice *Display::device = nullptr;
SwapChainDesc Display::swapChainDesc;
Int Display::featureLevel = 0;
Bool Display::useNullDevice = false;

namespace {
// Feature levels in the device's numbering.
constexpr Int LEVEL_9_2 = 0x9200, LEVEL_9_3 = 0x9300, LEVEL_10_0 = 0xa000, LEVEL_10_1 = 0xa100,
              LEVEL_11_0 = 0xb000, LEVEL_12_0 = 0xc000;
constexpr Int FORMAT_RGBA8 = 28, FORMAT_RGBA8_SRGB = 29;

// Ends the main loop at the next state update.
State EmptyState(nullptr, nullptr);

void Label(const Char *text) {
  if (LogStartup) WriteLogLine(text);
}

Bool LessSize(const VecI2 &a, const VecI2 &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// The application frame's calls into the display.
void InstallLink() {
  DisplayLink &link = DisplayServices;
  link.created = [] { return D.created(); };
  link.fullScreen = [] { return D.fullScreen; };
  link.ownsOutput = [] { return D.created() && D.fullScreen && !Display::swapChainDesc.windowed; };
  link.del = [] { D.del(); };
  link.windowExists = [] { return MainApp.window != nullptr; };
  link.hideWindow = [] {
    if (MainApp.window) Platform::WindowHide(MainApp.window);
  };
  // The fatal path gives the screen back before its message.
  link.leaveFullScreen = [] {
    if (MainApp.window) Platform::WindowSetFullScreen(MainApp.window, 0);
    Display::swapChainDesc.windowed = true;
  };
  link.present = [] { D.present(); };
  link.waitGpu = [] { D.flush(); };
  link.resize = [](Int w, Int h) { D.resize(w, h); };
  link.update = [] { D.fadeUpdate(); };
  link.setFade = [](Flt seconds) { D.fade(seconds, false); };
  link.drawFade = [] { D.fadeDraw(); };
  link.pixelToScreen = [](const VecI2 &pixel) { return D.pixelToScreen(pixel); };
  // Input's conversions: positions back to the pixel-centre pairs they came from, drawing
  // snapped to the edges the rasteriser rounds to.
  ScreenLink &screen = ScreenServices;
  screen.screenToPixel = [](const Vec2 &pos) { return D.screenToPixelCentres(pos); };
  screen.pixelToScreenSize = [](const VecI2 &size) { return D.pixelToScreenSize(size); };
  screen.snapToPixel = [](const Vec2 &pos) { return D.snap(pos); };
  // Work other threads queued runs before the frame draws.
  link.canDraw = [] {
    if (Display::device) Display::device->drain();
    return D.created();
  };
}
}  // namespace

void DisplayInstall() {
  ShadersInstall();
  ModesInstall();
  VirtualRealityInstall();
  RendererInstall();
  ImageExportInstall();
  DisplayServices.create = [] { return D.create(); };
  DisplayServices.del = [] { D.del(); };
  DisplayServices.created = [] { return D.created(); };
}

const Char *ResetResultName(Int result) {
  switch (result) {
    case RESET_OK: return u"RESET_OK";
    case RESET_DEVICE_NOT_CREATED: return u"RESET_DEVICE_NOT_CREATED";
    case RESET_DEVICE_RESET_FAILED: return u"RESET_DEVICE_RESET_FAILED";
    case RESET_RENDER_TARGET_FAILED: return u"RESET_RENDER_TARGET_FAILED";
    default: return u"RESET_UNKNOWN";
  }
}

SyncLock &Display::lock() { return DisplayLock(); }

Bool Display::create() {
  const DisplayHooks &h = DisplayServicesHooks;
  Label(u"Display.create");
  createDevice();
  // The desktop's ramp is never read or changed here: gamma is applied when presenting.
  for (Int c = 0; c < 3; ++c)
    for (Int i = 0; i < 256; ++i) savedGammaRamp[c][i] = UShort(i * 257);
  getCaps();

  CreateSamplerStates();
  DisplayState::create();
  MainShaders.create();  // fatal inside when the main shader file cannot be loaded
  applyLinearColors();
  InitMatrixBuffers();

  if (!Renderer.rtCreate()) Exit(u"Can't create Render Targets.");
  {
    // The whole back buffer as the view, reaching the device's viewport at once.
    SyncLocker locker(lock());
    viewPixels(nullptr);
  }
  Batcher.init();
  RendererCreate();
  Image *palette = Images.acquire(u"Img/color palette.img");
  setPalette(0, palette);
  if (palette) Images.releaseRef(palette);
  VirtualReality.create();
  after(false);
  if (h.guiCreate) h.guiCreate();
  optionsApply();
  InstallLink();
  ready = true;
  return true;
}

void Display::createDevice() {
  SyncLocker locker(lock());
  Label(u"Display.createDevice");
  Platform::NativeWindow *window = MainApp.window;
  const Char *device_failed = LangText(u"Can't create Direct3D Device.", 21, u"Nie można utworzyć Direct3D.");
  // Shader compile and link errors end the program through the engine's exit path.
  Platform::GpuReport.fatal = [](const char *text) { Exit(String(text)); };
  Platform::GpuReport.log = [](const char *text) { WriteLogLine(String(text)); };
  if (useNullDevice) {
    device = new Platform::GpuNullDevice;
  } else {
    device = Platform::GpuCreateGL(window, false);
  }
  deviceCreated = true;
  if (!device) {
    softwareDevice = true;
    if (!(MainApp.flags & AllowSoftwareDevice)) Exit(device_failed);
    device = Platform::GpuCreateGL(window, true);
    if (!device) Exit(device_failed);
  } else {
    softwareDevice = false;
    if (device->caps().featureLevel < LEVEL_10_0)
      Exit(u"Minimum D3D Feature Level 10.0 required.\nA better GPU is required.");
  }
  featureLevel = device->caps().featureLevel;
  featureClass = featureLevel >= LEVEL_12_0 ? 8 : featureLevel >= LEVEL_11_0 ? 7 : featureLevel >= LEVEL_10_1 ? 6 : 5;
  // Another thread waiting for the device gives this lock up meanwhile.
  device->setWaitLock(&lock());

  // Every mode size of every output, sorted, without duplicates.
  VecI2 *list = nullptr;
  Int count = 0, cap = 0;
  for (Int output = 0, outputs = device->outputCount(); output < outputs; ++output) {
    Int n = device->outputModes(output, nullptr, 0);
    if (n <= 0) continue;
    Int *sizes = static_cast<Int *>(Alloc(Long(n) * 2 * sizeof(Int)));
    n = device->outputModes(output, sizes, n);
    for (Int i = 0; i < n; ++i) {
      VecI2 s(sizes[i * 2], sizes[i * 2 + 1]);
      Int at = 0;
      while (at < count && LessSize(list[at], s)) ++at;
      if (at < count && list[at] == s) continue;
      if (count == cap) {
        Int old = cap;
        cap = cap ? cap * 2 : 16;
        Realloc(list, Long(cap) * Long(sizeof(VecI2)), Long(old) * Long(sizeof(VecI2)));
      }
      for (Int j = count; j > at; --j) list[j] = list[j - 1];
      list[at] = s;
      ++count;
    }
    Free(sizes);
  }
  setResolutions(list, count);

  if (!findMode()) Exit(u"Valid display mode not found.");
  Bool ok = device->createSwapChain(window, swapChainDesc.width, swapChainDesc.height, swapChainDesc.format);
  if (!ok && swapChainDesc.format == FORMAT_RGBA8_SRGB) {
    swapChainDesc.format = FORMAT_RGBA8;
    ok = device->createSwapChain(window, swapChainDesc.width, swapChainDesc.height, swapChainDesc.format);
  }
  if (!ok) Exit(u"Can't create Direct3D Swap Chain.");
  // A full-screen mode asked for before the device existed takes the screen now.
  if (!swapChainDesc.windowed && window) {
    Platform::WindowSetSize(window, swapChainDesc.width, swapChainDesc.height);
    Platform::WindowSetFullScreen(window, 2);
  }
  swapChainViews();
}

void Display::setResolutions(VecI2 *list, Int count) {
  Free(resolutions);
  resolutions = list;
  resolutionCount = count;
}

void Display::swapChainViews() {
  backBuffer.clear();
  RendererBackBufferCreate();
}

Bool Display::findMode() {
  SyncLocker locker(lock());
  Platform::NativeWindow *window = MainApp.window;
  Platform::ScreenRect monitor, work;
  if (!window || !Platform::ScreenBounds(Platform::WindowScreen(window), monitor, work)) {
    monitor = {0, 0, MainApp.desktopSize.x, MainApp.desktopSize.y};
    work = {MainApp.workArea.min.x, MainApp.workArea.min.y, MainApp.workArea.w(), MainApp.workArea.h()};
  }
  VecI2 want = asked;
  if (want.x <= 0 || want.y <= 0) want = DisplayServices.resolution;
  if (want.x <= 0 || want.y <= 0) want = MainApp.windowSize;
  if (want.x <= 0 || want.y <= 0) want = VecI2(monitor.w, monitor.h);
  if (want.x >= monitor.w && want.y >= monitor.h && monitor.w > 0) fullScreen = true;

  VecI2 chosen = want;
  if (fullScreen) {
    if (!resolutionCount) return false;
    Int best = -1;
    Long best_diff = 0;
    Long area = Long(want.x) * want.y;
    for (Int i = resolutionCount - 1; i >= 0; --i) {
      const VecI2 &r = resolutions[i];
      if (r.x <= 0 || r.y <= 0) continue;
      if (r == want) {
        best = i;
        break;
      }
      Long diff = Long(r.x) * r.y - area;
      if (diff < 0) diff = -diff;
      if (best < 0 || diff < best_diff) best = i, best_diff = diff;
    }
    // An output whose only modes have no pixels (a headless window system's) takes the size
    // of its screen, or the asked one where the screen has none either.
    chosen = best >= 0                          ? resolutions[best]
             : monitor.w > 0 && monitor.h > 0 ? VecI2(monitor.w, monitor.h)
                                              : want;
  } else {
    const RectI &bm = MainApp.borderMaximized, &bn = MainApp.borderNormal;
    VecI2 max_client(work.w + bm.min.x + bm.max.x, work.h + bm.min.y + bm.max.y);
    VecI2 monitor_client(monitor.w - (bn.max.x - bn.min.x), monitor.h - (bn.max.y - bn.min.y));
    Int lim_x = max_client.x < monitor_client.x + 1 ? max_client.x : monitor_client.x + 1;
    Int lim_y = max_client.y < monitor_client.y + 1 ? max_client.y : monitor_client.y + 1;
    if (want.x >= lim_x && want.y >= lim_y && max_client.x > 0 && max_client.y > 0) chosen = max_client;
  }
  size = chosen;

  SwapChainDesc d;
  d.width = chosen.x;
  d.height = chosen.y;
  d.format = FORMAT_RGBA8_SRGB;
  d.usage = 0x70;
  Bool vr = VirtualReality.active();
  d.bufferCount = vsync && !vr ? 3 : 2;
  d.windowed = !fullScreen;
  d.flags = 2;
  // Exclusive full screen shows the chosen mode stretched when the output lists it.
  if (fullScreen)
    for (Int i = 0; i < resolutionCount; ++i)
      if (resolutions[i] == chosen) d.scaling = 2;
  swapChainDesc = d;
  renderDensity();
  return true;
}

void Display::getCaps() {
  Label(u"Display.getCaps");
  refreshRate = device ? device->refreshRate() : 0;
  Int level = featureLevel;
  maxSamples = level >= LEVEL_10_0 ? 8 : level >= LEVEL_9_3 ? 4 : 1;
  maxAnisotropy = level >= LEVEL_9_2 ? 16 : 2;
  maxTextureSize = level >= LEVEL_11_0 ? 16384 : level >= LEVEL_10_0 ? 8192 : level >= LEVEL_9_3 ? 4096 : 2048;
  ImageTypesSetSupport(device);
  RenderTargetKindsResolve();
  DisplayServices.refreshRate = refreshRate;
  if (DisplayServices.refreshRateRead) DisplayServices.refreshRateRead();
  renderDensity();

  if (samples == 0) samples = 1;
  if (samples > 16) samples = 16;
  Bool both = Renderer.multisampleSwitches[0] && Renderer.multisampleSwitches[1];
  if (!both && created() && featureClass < 6)
    samples = 1;
  else if (samples > 1)
    samples = 4;
  if (!both && cannotMultisample()) Renderer.multisampleSwitches[0] = Renderer.multisampleSwitches[1] = true;
}

void Display::after(Bool reset) {
  Label(u"Display.after");
  if (swapChainDesc.windowed && !MainApp.maximized()) MainApp.windowSize = size;
  if (gamma != 0) applyGamma();
  // The screen units follow the new size; the GUI and the game hear of it after a reset.
  aspectUpdate(true, !reset);
}

ResetResult Display::reset() {
  SyncLocker locker(lock());
  if (!device) return RESET_DEVICE_NOT_CREATED;
  resetting = true;
  Renderer.rtDel();
  Platform::NativeWindow *window = MainApp.window;
  Bool ok = true;
  if (window && !Platform::WindowSetFullScreen(window, swapChainDesc.windowed ? 0 : 2)) ok = false;
  if (ok && window && swapChainDesc.windowed) Platform::WindowSetSize(window, swapChainDesc.width, swapChainDesc.height);
  if (ok && !swapChainDesc.windowed && window) {
    // The output's real size replaces the asked one.
    Platform::ScreenRect full, work;
    if (Platform::ScreenBounds(Platform::WindowScreen(window), full, work) && full.w > 0 && full.h > 0) {
      swapChainDesc.width = full.w;
      swapChainDesc.height = full.h;
      size = VecI2(full.w, full.h);
      renderDensity();
    }
  }
  if (ok) {
    ok = device->resizeSwapChain(swapChainDesc.width, swapChainDesc.height);
    if (ok) swapChainViews();
  }
  getCaps();
  ResetResult result = RESET_DEVICE_RESET_FAILED;
  if (ok) {
    result = RESET_OK;
    if (!Renderer.rtCreate()) result = RESET_RENDER_TARGET_FAILED;
    if (result == RESET_OK) {
      placeWindow();
      after(true);
      // Both persistent targets back to (1, 1, 1, 1).
      if (Renderer.persistent[0] && Renderer.persistent[1]) resetPersistent(1);
      Time.skipFrames(2);
    }
  }
  resetting = false;
  return result;
}

Bool Display::present() {
  if (!device) return true;
  Bool vr = VirtualReality.active();
  if (!device->present(vsync && !vr ? 1 : 0)) {
    if (!presentFailed) {
      presentFailed = true;
      Platform::ShowMessageBox(u"Error", u"DirectX Device lost, please restart application.", true);
    }
    EmptyState.set();
    return false;
  }
  // The next frame wraps the swap chain's buffer again; its view is the swap chain's.
  backBuffer.drop();
  return true;
}

void Display::flush() {
  if (device) device->flush();
}

void Display::del() {
  const DisplayHooks &h = DisplayServicesHooks;
  if (h.guiDelDevice) h.guiDelDevice();
  SyncLocker locker(lock());
  ready = false;
  fadeRelease();
  setPalette(0, nullptr);
  setPalette(1, nullptr);
  setGamma(0);  // restores the saved ramp
  VirtualReality.del();
  // In the reverse order of creation: the renderer holds slots of the main shaders' registries,
  // which go with them.
  RendererDel();
  Batcher.shut();
  optionsRelease();
  MainShaders.del();
  DisplayState::del();
  // The images die with the device their textures live on; holders released later do nothing.
  Images.freeAll();
  setResolutions(nullptr, 0);
  monitors.freeAll();  // looked up again when needed
  backBuffer.clear();
  RenderTargetPoolDel();
  RendererTargetsDel();
  if (device) {
    device->releaseSwapChain();
    delete device;  // the context and every driver object with it
    device = nullptr;
  }
  ImageTypesClearSupport();
  RenderTargetKindsResolve();
  deviceCreated = false;
}
}  // namespace Ko
