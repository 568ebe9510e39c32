/*
 * Holds the current headset interface and routes image creation, image access and the monitor
 * mirror through it. The holder starts on BaseApi, which is inactive, and returns to it when an
 * interface cannot make its images. Image pointers are fetched on first use and dropped once the
 * mirror is drawn. After the GUI image changes, the renderer's targets, the display's aspect and
 * the mouse clipping are updated in that order.
 */
#include "engine/graphics/virtual_reality.h"

#include <cstring>

#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"

namespace Ko {
VirtualRealityClass VirtualReality;
Flt VirtualRealityEyeOffset[2] = {0, 0};

namespace {
VirtualRealityApi BaseApi;

// What a change of the VR images means for the rest of the frame: the targets bound again, the
// screen's units and the mouse's clipping for its new geometry.
void TargetsChanged() {
  if (Renderer.rebindTargets) Renderer.rebindTargets();
  D.aspectUpdate(true, false);
  Mouse.applyClip();
}
}  // namespace

Matrix VirtualRealityApi::matrixCur() const { return VirtualReality.headMatrix; }

// The dummy interface -----------------------------------------------------------------------------
Bool VirtualRealityDummyApi::init() {
  VirtualRealityClass &vr = VirtualReality;
  std::memset(vr.name, 0, sizeof vr.name);
  std::memcpy(vr.name, "Dummy VR", 8);
  vr.refreshRate = 60;
  vr.fov = Vec2(1.8412734f, 1.9468672f);
  vr.eyeDistance = 0.064f;
  VirtualRealityEyeOffset[0] = 0.057034254f;
  VirtualRealityEyeOffset[1] = -0.057034254f;
  const Flt params[5] = {0.8435374f, 0.028517127f, 0, 0.5f, 1};
  for (Int i = 0; i < 5; ++i) vr.eyeParams[i] = params[i];
  vr.renderSize = VecI2(1280, 720);
  // Set before vr.active() is asked, which reads this flag when this interface is the current one.
  on = true;
  if (D.created() && vr.active()) {
    vr.guiImagePtr.clear();
    if (!createRenderImage()) {
      // reset() shuts the current interface and puts the base one in place. The result is still
      // true, so active() tells whether VR is running.
      vr.reset();
      return true;
    }
    if (vr.createGui()) {
      Mouse.applyClip();
      if (Renderer.updateFrustum) Renderer.updateFrustum();
    }
  }
  return true;
}

void VirtualRealityDummyApi::shut() {
  VirtualRealityClass &vr = VirtualReality;
  // The holder's pointers refer to the images, so they are cleared before the images go. The flag
  // falls before the display is updated, so that update already finds this interface inactive.
  vr.eyeImagePtr.clear();
  vr.guiImagePtr.clear();
  vr.guiDepthTarget.del();
  vr.api->delImages();
  on = false;
  if (D.created()) {
    TargetsChanged();
    if (Renderer.updateFrustum) Renderer.updateFrustum();
  }
}

void VirtualRealityDummyApi::delImages() {
  render.del();
  gui.del();
}

Bool VirtualRealityDummyApi::createGuiImage(const VecI2 &size) {
  return gui.create(size, R8G8B8A8_SRGB, IMAGE_RT, 1);
}

Bool VirtualRealityDummyApi::createRenderImage() {
  return render.create(VecI2(1280, 720), R8G8B8A8_SRGB, IMAGE_RT, 1);
}

// The holder --------------------------------------------------------------------------------------
VirtualRealityClass::VirtualRealityClass() : api(&BaseApi) {}

VirtualRealityApi &VirtualRealityClass::base() { return BaseApi; }

// Only swaps the pointer: the earlier interface is not shut and the new one is not initialised
// here.
void VirtualRealityClass::setApi(VirtualRealityApi *a) { api = a ? a : &BaseApi; }

void VirtualRealityClass::reset() {
  if (api == &BaseApi) return;
  // The interface has to stay current while it shuts, because the dummy's shut() deletes the
  // images through vr.api.
  api->shut();
  api = &BaseApi;
  adapterLuid = 0;
}

Bool VirtualRealityClass::create() {
  if (D.created() && active()) {
    eyeImagePtr.clear();
    if (!api->createRenderImage()) {
      reset();
      return false;
    }
  }
  return createGui();
}

Bool VirtualRealityClass::createGui() {
  if (!D.created()) return true;
  if (!active()) return true;
  guiImagePtr.clear();
  // Within the largest texture, keeping the aspect.
  VecI2 s = guiImageSize;
  Int limit = D.maxTextureSize;
  if (limit > 0) {
    // The second check works on what the first one left: with limit 4096, 8192 x 16384 becomes
    // 4096 x 8192 and then 2048 x 4096. The product is taken in Dbl so that it cannot overflow an
    // Int.
    if (s.x > limit) {
      s.y = Int(Dbl(s.y) * limit / s.x + 0.5);
      s.x = limit;
    }
    if (s.y > limit) {
      s.x = Int(Dbl(s.x) * limit / s.y + 0.5);
      s.y = limit;
    }
  }
  // Rounding can bring a thin image down to 0: 10000 x 1 with limit 4096 gets a height of 0.
  if (s.x < 1) s.x = 1;
  if (s.y < 1) s.y = 1;
  Bool ok = api->createGuiImage(s) && (guiDepthTarget.create(s, D24S8, IMAGE_DS, 1) || guiDepthTarget.create(s, D32, IMAGE_DS, 1));
  if (!ok) {
    reset();
    return false;
  }
  SyncLocker locker(D.lock());
  TargetsChanged();
  return true;
}

void VirtualRealityClass::del() {
  eyeImagePtr.clear();
  guiImagePtr.clear();
  guiDepthTarget.del();
  api->delImages();
}

// The eye number is ignored: both eyes get the same image.
RenderTarget *VirtualRealityClass::eyeImage(Int) {
  if (!eyeImagePtr) eyeImagePtr = api->getRender();
  return eyeImagePtr.target();
}

RenderTarget *VirtualRealityClass::guiImage() {
  if (!guiImagePtr) guiImagePtr = api->getGui();
  return guiImagePtr.target();
}

void VirtualRealityClass::drawMirror() {
  if (!active()) return;
  api->draw();
  // The monitor is drawn with its own geometry, into the back buffer alone.
  RenderTarget *back = RendererBackBuffer();
  D.backBuffer = back;
  Renderer.set(back, nullptr, nullptr, nullptr, nullptr, false);
  // Cleared for the monitor's own geometry and set again at the end; the aspect and the frustum
  // have to be updated after each switch.
  D.vrGui = false;
  D.aspectUpdate(true, true);
  if (Renderer.updateFrustum) Renderer.updateFrustum();
  if (RenderTarget *eye = eyeImage(0)) {
    Byte mode = D.alpha(0);
    eye->drawFullscreen(0, -1);
    D.alpha(mode);
    eyeImagePtr.drop();
  } else {
    D.clearCol(Vec4(0, 0, 0, 0));
  }
  if (RenderTarget *g = guiImage()) {
    if (showGui) g->drawFullscreen(0, -1);
    // Dropped even when it is not shown, so that the next use asks the interface again.
    guiImagePtr.drop();
  }
  if (Renderer.rebindTargets) Renderer.rebindTargets();
  D.vrGui = true;
  D.aspectUpdate(true, true);
  if (Renderer.updateFrustum) Renderer.updateFrustum();
}

void VirtualRealityInstall() {
  // The hook asks the holder at each call, so a later setApi takes effect without installing
  // again.
  ScreenServices.vrActive = [] { return VirtualReality.active(); };
  DisplayServices.drawVr = [] { VirtualReality.drawMirror(); };
}
}  // namespace Ko
