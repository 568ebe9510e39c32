#pragma once
// The one display: the graphics device, its swap chain for the application window, the device
// limits, presenting and the shut-down. Every graphics part asks it whether the device exists
// and reaches the device through it.
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/view_params.h"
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
  // The screen fade's pictures live in the render-target pool: the back buffer copied into a
  // fresh target, the active State drawn into one, and a picture given back (null hooks: no
  // picture, so no fade shows).
  Image *(*fadeCapture)() = nullptr;
  Image *(*fadeRender)() = nullptr;
  void (*fadeDrop)(Image *picture) = nullptr;
  // A palette image into the display's software copy (R8G8B8A8_SRGB, one level); null leaves
  // the copy empty.
  void (*paletteCopy)(const Image &source, Image &dest) = nullptr;
  // The GUI fits its desktops to the new screen, given the old half width.
  void (*guiScreenChanged)(Flt oldHalfWidth) = nullptr;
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

  // Screen units: the origin at the screen centre, x right, y up, the screen 2 units high at GUI
  // scale 1. Zero until the device exists.
  Flt aspect = 0;       // of the monitor that shows the window
  Flt pixelAspect = 0;  // of one pixel: 1 windowed
  Flt guiScale = 1;
  Vec2 extent;          // half extents before the GUI scale: (screen aspect, 1)
  Vec2 half;            // half extents in units
  Vec2 screenSize;      // full extents in units
  Vec2 unitsPerPixel, halfUnitsPerPixel, pixelsPerUnit;
  Vec2 pixelToUnitScale, pixelToUnitOffset;  // pixel centres to units
  Vec2 vrScale = Vec2(1, 1);

  void aspectUpdate(Bool force, Bool quiet);
  void setGuiScale(Flt scale);
  void units();

  // Conversions. R(v) = trunc(v + 0.4999) from 0.0001 on, else trunc(v - 0.5001): exact halves
  // go down.
  static Int RoundEdge(Flt v) { return v >= 0.0001f ? Int(v + 0.4999f) : Int(v - 0.5001f); }
  static Int RoundCentre(Flt v) { return v >= 0 ? Int(v + 0.5f) : Int(v - 0.5f); }
  Vec2 snap(const Vec2 &point) const;
  Flt snapX(Flt x) const;
  Flt snapY(Flt y) const;
  Vec2 snapOffset(const Vec2 &point) const { return snap(point) - point; }
  // Moves the rectangle by the snap offset of its min x and max y; returns the new min x.
  Flt snapRect(Rect &rect) const;
  RectI screenToPixelRect(const Rect &rect) const;
  Rect screenToUV(const Rect &rect) const;  // min is the top-left
  Vec2 screenToUV(const Vec2 &point) const;
  RectI screenToPixelCentres(const Rect &rect) const;
  VecI2 screenToPixelCentres(const Vec2 &point) const;
  Vec2 pixelToScreen(const VecI2 &pixel) const;
  Vec2 pixelToScreen(const Vec2 &pixel) const;
  Vec2 pixelToScreenSize(const VecI2 &pixels) const;
  Flt pixelToScreenSize(Flt pixels) const { return pixels * unitsPerPixel.x; }

  // The view: the one asked for and the one applied, with what the display derives from it.
  ViewParams viewAsked, viewActive;
  Rect viewScreenRect;  // the asked rectangle in units, converted again when the units change
  Flt viewFovGiven = 1.2217305f;  // x in modes 1 and 4, else y
  Flt viewFrom = 0.05f;           // 0 for orthographic views
  Rect viewRectUnits;             // of the active view
  Vec2 viewCenter;
  Vec2 viewScale, viewScaleRT;  // screen units to view directions
  Flt lodFactorValue = 1, lodMirrorFactor = 2;
  Flt lodFactor2[2] = {1, 4};       // plain and mirrored, squared
  Flt lodFactorTan2[2] = {0, 0};    // times the view's squared tangent

  // A null rectangle is the whole render target.
  void viewRect(const Rect *rect, Flt from, Flt range, const Vec2 &fov, Byte mode);
  void viewFov(Flt angle, Byte mode);
  void viewRange(Flt range);
  void viewPixels(const RectI *rect);
  void viewUpdate();
  void viewApply();
  void viewCoords(Int eye);
  void viewFactors();
  void lodFactors(Flt factor, Flt mirrorFactor);
  Flt lodSelect() const;

  // Clears of the bound targets; colours in bytes go through the current colour table. Colour
  // clears of a partial view draw a quad over it.
  void clear(const Color &color);
  void clearCol(const Color &color);
  void clearCol(const Vec4 &color);
  void clearCol(Int target, const Vec4 &color);
  void clearDepthStencil(Byte stencil);
  void clearDepth();

  // The screen fade: the last picture of one State over the first frames of the next.
  Image *fadeTarget = nullptr;  // the picture, from the fade hooks
  Bool fadePending = false;
  Flt fadeTime = 0, fadeStep = 0;
  void fade(Flt seconds, Bool immediate);
  void fadeDraw();
  // By the frame time (the smoothed step of the timer without one).
  void fadeUpdate();
  void fadeUpdate(Dbl frameTime);
  void fadeRelease();
  // The fading picture over the bound targets, when one shows.
  void fadeDrawTarget();

  // Palette images: the cache reference and a software copy, in two slots (the copies are made
  // on the first palette and go with the display).
  Image *paletteRef[2] = {nullptr, nullptr};
  Image *palette[2] = {nullptr, nullptr};
  void setPalette(Int slot, Image *image);

  Bool featureClassBelow10_1() const { return created() && featureClass < 6; }
  Bool featureClassAbove10_0() const { return featureClass > 5; }
  Bool cannotMultisample() const { return created() && maxSamples < 2; }

  // The back buffer and its render-target view (the swap chain's wrapper), and the reference
  // the frame holds to it until the present.
  Platform::GpuTexture *backBufferTexture() const { return device ? device->backBuffer() : nullptr; }
  Platform::GpuView *backBufferView() const {
    RenderTarget *t = RendererBackBuffer();
    return t ? t->rtv : nullptr;
  }
  RenderTargetPtr backBuffer;

 private:
  void setResolutions(VecI2 *list, Int count);
  void swapChainViews();
};

extern Display D;

// Lets the application's start-up create the display (the other frame hooks are filled by the
// creation itself).
void DisplayInstall();
}  // namespace Ko
