#pragma once
// The one display: the graphics device, its swap chain for the application window, the device
// limits, presenting and the shut-down. Every graphics part asks it whether the device exists
// and reaches the device through it.
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/graphics/display_states.h"
#include "engine/math/vec_int.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
enum ResetResult : Byte {
  RESET_OK = 0,
  RESET_DEVICE_NOT_CREATED = 1,
  RESET_DEVICE_RESET_FAILED = 2,
  RESET_RENDER_TARGET_FAILED = 3,
};
// "RESET_OK" ... "RESET_UNKNOWN".
const Char *ResetResultName(Int result);

// The subsystems that creation, reset and shut-down bring up and down, filled by each of them
// when it is built (a null hook is skipped; `rendererTargetsCreate` then counts as success).
struct DisplayHooks {
  void (*createSamplerStates)() = nullptr;   // shader system's sampler states
  Bool (*mainShadersCreate)() = nullptr;      // the main shader set (fatal inside on failure)
  void (*mainShadersDel)() = nullptr;         // with the sampler states
  void (*initMatrixBuffers)() = nullptr;      // "ObjMatrix", "ObjVel", "FurVel"
  Bool (*rendererTargetsCreate)() = nullptr;  // the renderer's render targets
  void (*rendererTargetsRelease)() = nullptr;
  void (*rendererCreate)() = nullptr;
  void (*rendererDel)() = nullptr;
  void (*rendererSharedDel)() = nullptr;
  // The renderer's two multisample switches: read them, and turn on the ones that are off.
  Bool (*rendererMultisampleSwitches)() = nullptr;
  void (*rendererMultisampleSwitchesOn)() = nullptr;
  Bool (*rendererHoldsPersistent)() = nullptr;
  void (*rendererClearPersistent)() = nullptr;  // both targets to (1, 1, 1, 1)
  void (*viewApplyFull)() = nullptr;           // the asked view to the whole render size
  void (*batcherCreate)() = nullptr;
  void (*batcherDel)() = nullptr;
  void (*paletteLoad)() = nullptr;  // "Img/color palette.img" as palette 0
  void (*vrCreate)() = nullptr;
  void (*vrDel)() = nullptr;
  Bool (*vrActive)() = nullptr;
  void (*after)(Bool reset) = nullptr;  // the step after creation or reset
  void (*guiCreate)() = nullptr;
  void (*guiDelDevice)() = nullptr;
  void (*optionsApply)() = nullptr;       // options whose effect needs the device
  void (*renderDensity)() = nullptr;      // recomputes the render density
  void (*gammaReset)() = nullptr;         // gamma option to 0, restoring the saved ramp
  void (*imageCacheClear)() = nullptr;    // empties the "Image" cache
  void (*backBufferDrop)() = nullptr;     // drops `backBuffer` without releasing its view
  void (*placeWindow)() = nullptr;
  void (*skipFrames)(Int frames) = nullptr;
};
extern DisplayHooks DisplayServicesHooks;

struct SwapChainDesc {
  Int width = 0, height = 0;
  Int format = 0;  // DXGI number
  Int bufferCount = 0;
  Bool windowed = true;
  Byte scaling = 0;  // 2 stretched
  UInt usage = 0;
  UInt flags = 0;
};

class RenderTarget;

class Display : public DisplayState {
 public:
  // Device objects, one per process; null until creation.
  static Platform::GpuDevice *device;
  static SwapChainDesc swapChainDesc;
  static Int featureLevel;
  // The device back end `createDevice` makes: the OpenGL one, or the null one for headless use.
  static Bool useNullDevice;

  Byte featureClass = 0;
  Bool softwareDevice = false;
  Bool deviceCreated = false;
  Bool ready = false;
  Bool resetting = false;
  Byte maxSamples = 0;
  Byte maxAnisotropy = 0;
  Int maxTextureSize = 0;
  Int refreshRate = 0;
  Byte samples = 1;
  Bool vsync = true;
  Bool fullScreen = false;
  UShort savedGammaRamp[3][256] = {};
  VecI2 *resolutions = nullptr;  // sorted by width then height, without duplicates
  Int resolutionCount = 0;
  Bool presentFailed = false;
  // The size asked for and the display size chosen.
  VecI2 asked, size;

  // Options the sampler states and the main shader set read (their setters come with the
  // display options).
  Byte anisotropy = 16;
  Bool mipFilter = true;
  Byte textureMinLod = 0;
  Flt mipBias = 0.75f;  // the clamped linear sampler with bias uses its negative
  Flt ambientRange = 0.4f, ambientContrast = 4.375f, ambientMin = 0.2f;
  Vec ambientColor = Vec(0.13286832f, 0.13286832f, 0.13286832f);  // 0.4 per channel decoded from sRGB
  Vec nightShadeColor;
  Flt hdrBrightness = 0, hdrExp = 0.7f, hdrMaxDark = 0.5f, hdrMaxBright = 2.0f;
  Vec hdrWeight = Vec(0.2126f, 0.7152f, 0.0722f);  // luminance weights of the eye adaptation
  Flt tesselationDensity = 60;

  // The display lock (recursive; the frame holds it from the draw to the present).
  static SyncLock &lock();

  Bool create();
  void createDevice();
  Bool findMode();
  void getCaps();
  void after(Bool reset);
  ResetResult reset();
  Bool present();
  void flush();
  Bool created() const { return device != nullptr; }
  void del();

  // A window resize: the back buffer follows the client size.
  void resize(Int width, Int height);

  Bool featureClassBelow10_1() const { return created() && featureClass < 6; }
  Bool featureClassAbove10_0() const { return featureClass > 5; }
  Bool cannotMultisample() const { return created() && maxSamples < 2; }

  // The back buffer and its views (from the swap chain).
  Platform::GpuTexture *backBufferTexture() const { return device ? device->backBuffer() : nullptr; }
  Platform::GpuView *backBufferView() const { return backBufferRtv_; }

 private:
  void setResolutions(VecI2 *list, Int count);
  void swapChainViews();
  Platform::GpuView *backBufferRtv_ = nullptr;
};

extern Display D;

// Lets the application's start-up create the display (the other frame hooks are filled by the
// creation itself).
void DisplayInstall();
}  // namespace Ko
