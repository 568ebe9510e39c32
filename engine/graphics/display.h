#pragma once
// The one display: the graphics device, its swap chain for the application window, the device
// limits, presenting and the shut-down. Every graphics part asks it whether the device exists
// and reaches the device through it.
#include "engine/core/hook_list.h"
#include "engine/core/map.h"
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
struct Material;

enum ResetResult : Byte {
  RESET_OK = 0,
  RESET_DEVICE_NOT_CREATED = 1,
  RESET_DEVICE_RESET_FAILED = 2,
  RESET_RENDER_TARGET_FAILED = 3,
};
// "RESET_OK" ... "RESET_UNKNOWN".
const Char *ResetResultName(Int result);

// The GUI's part in creation, shut-down and screen changes, filled by GuiInstall: the GUI is
// built over the graphics library, which cannot call it; a display brought up without the GUI
// skips them. The shader system and the renderer are the display's own library and are called
// directly.
struct DisplayHooks {
  void (*guiCreate)() = nullptr;
  void (*guiDelDevice)() = nullptr;
  // The GUI fits its desktops to the new screen, given the old half width.
  void (*guiScreenChanged)(Flt oldHalfWidth) = nullptr;
};
KO_HOOKS(DisplayHooks, guiCreate, guiDelDevice, guiScreenChanged)
extern DisplayHooks DisplayServicesHooks;

// One monitor: its rectangle and work area in desktop pixels, and whether it is the primary.
struct MonitorInfo {
  RectI monitor, work;
  Bool primary = false;
};

struct SwapChainDesc {
  Int width = 0, height = 0;
  Int format = 0;  // DXGI number
  Int bufferCount = 0;
  Bool windowed = true;
  Byte scaling = 0;  // 2 stretched
  UInt usage = 0;
  UInt flags = 0;
};

class Shader;
class ShaderFile;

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

  // Rendering options. Each setter stores its clamped value and, when the value changes and the
  // device exists, does what the option needs; options needing the device are applied again by
  // the creation. The renderer reads the fields while drawing.
  Byte density = 127;  // render targets are (size * (density + 1) + 64) / 128: 127 is 1.0, 255 is 2.0
  VecI2 renderSize;
  Byte anisotropy = 16;
  Bool mipFilter = true;
  Byte textureMinLod = 0;
  Flt mipBias = 0.75f;  // the clamped linear sampler with bias uses its negative
  Byte bumpMode = 2;    // relief mapping level of the material techniques, 0..3
  Byte edgeSoften = 0;  // 0 off, 1 FXAA, 2 SMAA
  Byte edgeDetect = 0;
  Flt smaaThreshold = 0.1f;
  Byte shadowMode = 1;
  Flt shadowRangeFrac = 1, shadowFadeFrac = 1;  // of the view range: where shadows end, and fade
  Byte outlineMode = 2;                         // 0 no outline stage
  Bool vrAllowed = true;                        // a headset gets the frame in two views
  Int shadowMapSize = 1024;
  Byte shadowSoft = 0;
  Bool shadowJitter = false;
  Bool shadowStable = false;  // cascades as squares on whole texels: steady while the camera turns
  Byte shadowSplits = 6;
  Bool shadowExtraA = false, shadowExtraB = false;
  Byte ambientMode = 0;
  Flt ambientRange = 0.4f, ambientContrast = 4.375f, ambientMin = 0.2f;
  Bool ambientAlways = true;
  Bool ambientAllLight = true;  // occlusion darkens every light, not the ambient light alone
  Bool ambientJitter = true, ambientNormal = true;  // occlusion samples jittered, and along the normals
  Byte ambientRes = 127;        // occlusion side = (side * (res + 1) + 128) / 256: 127 is half
  Byte ambientSoft = 1;         // occlusion blur: 0 none, 1..4 one pass, 5 two
  Byte maxLights = 0;           // 0 no limit
  Bool volumetricLights = false;
  Flt volumetricMax = 1;        // "VolMax": the most volumetric light added per pixel
  Bool volumetricAdd = false;   // added to the colour rather than blended over it
  Bool paletteOn = true;        // the palette stages draw
  Bool highPrecisionLights = false;  // the deferred light buffer in half floats
  Vec ambientColor = Vec(0.13286832f, 0.13286832f, 0.13286832f);  // 0.4 per channel decoded from sRGB
  Vec nightShadeColor;
  Bool bloomAllowed = true;
  Flt bloomOriginal = 1, bloomScale = 0.5f, bloomCut = 0.3f;
  Byte bloomBlurs = 1;
  Bool bloomHalf = true, bloomMaximum = false, bloomMode = false;
  Byte bloomBlurQuality = 1;  // 0 the narrower blur
  // The rest of the post chain.
  Bool eyeAdapt = false;
  Byte motionMode = 0, motionQuality = 2, motionRes = 84;  // resolution: rows (b + 1) / 256 of the frame
  Byte dofMode = 0, dofQuality = 1;
  Flt dofIntensity = 1, dofFocus = 0, dofRange = 30;
  Byte upscaleFilter = 2;  // 0 point, 1 bilinear, 2..4 fast cubic, 5..7 cubic
  Bool dither = true;
  Byte colorPrecision = 0, intermediatePrecision = 0;  // 0 8-bit, 1 10-bit, 2 16-bit, 3 32-bit
  Flt grassRange = 50, grassRange2 = 2500;
  Flt bendTime = 0;
  Byte rendererLevel = 0;
  Flt rendererMix = 1;
  Bool rendererFlags[4] = {true, false, true, false};
  // Options of the material technique selection.
  Byte detailMode = 2, reflectionMode = 2;  // 0 none, 1 for single-material parts only, 2 always
  Bool macroOn = true, detailAllLevels = false, fxPivotOn = true, tessellationOn = false,
       tessellateHeightmaps = false, defaultMaterialOn = false, multiMaterialBlendOn = true;
  // What the edge-softening modes loaded.
  ShaderFile *fxaaFile = nullptr;
  Shader *fxaa[2] = {nullptr, nullptr};
  Bool smaaLoaded = false;
  Image *smaaArea = nullptr, *smaaSearch = nullptr;

  static Byte DensityByte(Flt scale);
  void setDensity(Flt scale);
  Bool setDensityByte(Byte value);
  void renderDensity();  // renderSize from the display size, within the largest texture
  void setSamples(Int count);
  void setTextureMinLod(Int level);
  void setBumpMode(Int mode);
  void setEdgeSoften(Int mode);
  void setEdgeDetect(Int mode);
  void setShadowMode(Int on);
  void setShadowMapSize(Int pixels);
  void setShadowSoft(Int level);
  void setShadowJitter(Bool on);
  void setShadowExtraA(Bool on) { shadowExtraA = on; }
  void setShadowExtraB(Bool on) { shadowExtraB = on; }
  void setAmbientMode(Int level);
  void setAmbientColor(const Vec &linear);
  void setAmbientColorS(const Vec &srgb);
  void setAmbientPower(Flt value);
  void setNightShadeColorS(const Vec &srgb);
  Vec nightShadeColorS() const;
  void setBloomOriginal(Flt weight);
  void setBloomScale(Flt weight);
  void setBloomCut(Flt cut);
  void setBloomBlurs(Int blurs);
  void setBloomHalf(Bool on) { bloomHalf = on; }
  void setBloomMode(Bool on) { bloomMode = on; }
  void setBloomMaximum(Bool on);
  void setBloomBlurQuality(Int quality) { bloomBlurQuality = quality > 0 ? 1 : 0; }
  void setEyeAdapt(Bool on) { eyeAdapt = on; }
  void setMotionMode(Int mode);
  void setMotionQuality(Int quality);
  void setMotionRes(Int rows) { motionRes = Byte(rows < 0 ? 0 : rows > 255 ? 255 : rows); }
  void setDofMode(Int mode);
  void setDofQuality(Int quality);
  void setDofIntensity(Flt intensity);
  void setDofFocus(Flt focus);
  void setDofRange(Flt range);
  void setUpscaleFilter(Int filter);
  void setDither(Bool on) { dither = on; }
  void setColorPrecision(Int precision);
  void setIntermediatePrecision(Int precision);
  void setGrassRange(Flt range);
  // The grass bending by one game-time step (once per world update).
  void grassBend(Flt gameStep);
  void setRendererLevel(Int level);
  void setRendererMix(Flt mix);
  void setRendererFlag(Int i, Bool on) {
    if (i >= 0 && i < 4) rendererFlags[i] = on;
  }
  Bool ambientOcclusionActive() const;
  Bool bloomActive() const;
  Byte shadowSplitsUsed() const;
  Bool shadowMapExists() const;
  void resetPersistent(Flt value);
  // The options whose effect needs the device, in the creation's order; and the resources they
  // loaded, given back before the shader files go.
  void optionsApply();
  void optionsRelease();
  void ambientParams();
  void shadowJitterParam();
  void grassRangeParam();
  Flt hdrBrightness = 0, hdrExp = 0.7f, hdrMaxDark = 0.5f, hdrMaxBright = 2.0f;
  Vec hdrWeight = Vec(0.2126f, 0.7152f, 0.0722f);  // luminance weights of the eye adaptation
  Flt tesselationDensity = 60;
  Int cloudShadowSize = 128;  // of the cloud-shadow atlas's cells
  Bool glowAllowed = true;
  Bool paletteStagesSupported = true;  // the device can draw the palette stages
  Bool softParticles = false;          // particles fade where they meet the depth
  Flt eyeDistance = 0.064f, eyeDistanceHalf = 0.032f;
  Flt velocityScale = 0.04f;  // of the camera's motion constants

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

  // Display modes. mode: a size of 0 or less keeps the current one, a negative fullScreen the
  // current state; when the new mode fails the previous one is set again, and when that fails
  // too the program ends. False when the new mode failed.
  Bool mode(Int width, Int height, Int fullScreen);
  ResetResult setMode(Int width, Int height, Int fullScreen);
  // A window resize: the back buffer follows the client size (a failure is fatal).
  void resize(Int width, Int height);
  void full(Bool on, Bool keepSize);
  void toggle(Bool keepSize);
  void setVsync(Bool on);
  void placeWindow();
  // The rectangles of the window's monitor, and the largest client sizes of a normal and a
  // maximised window on it.
  void windowLimits(RectI &monitor, RectI &work, VecI2 &largestWindow, VecI2 &largestClient) const;
  void enumMonitors();
  // The monitor of a handle (screen index + 1), looked up on first use; null when unknown.
  const MonitorInfo *monitorInfo(Int handle);
  VecI2 desktopSize() const;

  // Gamma: never the desktop's ramp; present shows the back buffer through the ramp, which is
  // computed from the saved one. 0 is neutral, -2 squares, 2 takes the square root.
  Flt gamma = 0;
  Bool gammaChanged = false;  // the ramp last set differs from the saved one
  UShort gammaRamp[3][256] = {};  // the ramp last set
  Map<Int, MonitorInfo> monitors;
  void setGamma(Flt value);
  void applyGamma();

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
  Bool vrGui = true;  // while a headset is active the GUI is drawn into its GUI image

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
  Flt motionFactor = 0.04f;  // angular velocities of motion blur
  // While rebuildShaders runs for one changed material: only the tables naming it are rebuilt.
  const Material *shaderFilter = nullptr;
  // Every cached mesh and cloth mesh selects its techniques again (only those using the
  // material, when one is given), then the application's callback runs.
  void rebuildShaders(const Material *filter = nullptr);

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

  // Drawing a window off-screen: a layer of the default output's size is bound until layerEnd
  // hands it over (nobody else keeps it) and binds the default output again.
  void layerBegin();
  RenderTargetPtr layerEnd();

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
// creation itself), with every part that fills the display's hooks.
void DisplayInstall();
// The frame's and the window's calls into the display modes.
void ModesInstall();
}  // namespace Ko
