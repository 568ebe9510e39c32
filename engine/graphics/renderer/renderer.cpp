// The renderer's targets: creation with the display, binding, conversions between screen units
// and target pixels, capture, screenshots and the renderer's hooks in the layers below.
#include "engine/graphics/renderer/decals.h"
#include "engine/graphics/renderer/fur.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/lights.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/sync.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/effects_2d.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/post.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/technique.h"
#include "engine/math/mesh_base.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/io/filesystem.h"
#include "engine/math/area_link.h"
#include "engine/math/render_link.h"
#include "engine/math/shader_matrix.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// Owns the renderer's long-lived targets and decides what the device draws into. rtCreate builds
// the depth, shadow and luminance targets around the main colour, and rtDel takes everything down
// again. Every bind goes through set, which compares views with the last ones to spare device
// calls and records the resolution that the unit conversions use, so a target that is released
// while bound has to be reported through forget. Captures are split into a start and a finish so
// that the device can shrink the frame in between. The functions at the end set up and release the
// renderer with the display and connect it to the layers below.
RendererClass Renderer;

namespace {
using Platform::GpuView;

// Shadow depth formats, best first; the cloud-shadow atlas's colour ones.
constexpr ImageType kShadowTypes[] = {D32, D24X8, D24S8, D16};
constexpr ImageType kCloudTypes[] = {R8, R8G8, R8G8B8A8};

// Compares addresses, slot by slot, so the same views in another order count as different.
Bool SameViews(GpuView *const (&a)[4], GpuView *const (&b)[4]) {
  for (Int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The screen's half and full sizes in units, and the render size; false without units.
struct Units {
  Flt w, h, w2, h2;
  Flt W, H;
  // Reads the sizes when constructed, the pixels being those of the target bound at that moment; a
  // value kept across a bind would convert with the old size.
  Units() {
    VecI2 rs = RenderTargetSize();
    w = D.half.x, h = D.half.y, w2 = D.screenSize.x, h2 = D.screenSize.y;
    W = Flt(rs.x), H = Flt(rs.y);
  }
  // All four end up as divisors in the conversions, so callers return an empty result when this is
  // false.
  Bool valid() const { return w2 > 0 && h2 > 0 && W > 0 && H > 0; }
};

// Every pixel's alpha to 255.
void Opaque(Image &image) {
  if (!image.lock(LOCK_READ_WRITE)) return;
  // All four layouts have alpha as the fourth byte, so it can be written in place without
  // converting each pixel.
  Bool fourBytes = image.hwType == R8G8B8A8 || image.hwType == R8G8B8A8_SRGB || image.hwType == B8G8R8A8 ||
                   image.hwType == B8G8R8A8_SRGB;
  for (Int y = 0; y < image.lockSize.y; ++y) {
    if (fourBytes) {
      // The product is made in Long so that a large image does not overflow it, and rows are
      // stepped by pitch, which can be more than the pixels take.
      Byte *row = image.data + Long(y) * image.pitch;
      for (Int x = 0; x < image.lockSize.x; ++x) row[x * 4 + 3] = 255;
      continue;
    }
    for (Int x = 0; x < image.lockSize.x; ++x) {
      Color c = image.color(x, y);
      c.a = 255;
      image.color(x, y, c);
    }
  }
  image.unlock();
}

// The alpha target's coverage as the image's alpha: 255 where its first channel is above 0.
Bool AlphaFromTarget(Image &image, RenderTarget &alpha) {
  Image read, mask;
  // Every return of false comes before the image's pixels are changed, so the caller can still
  // fall back to full opacity.
  if (!read.capture(alpha) || !read.lockRead()) return false;
  if (!mask.create(read.w(), read.h(), 1, A8, IMAGE_SOFT, 1) || !mask.lock(LOCK_WRITE)) {
    read.unlock();
    return false;
  }
  for (Int y = 0; y < read.lockSize.y; ++y)
    for (Int x = 0; x < read.lockSize.x; ++x) mask.pixel(x, y, read.pixelF3D(x, y, 0) > 0 ? 255 : 0);
  mask.unlock();
  read.unlock();
  // Brought to the image's size so that the same x and y address both below.
  if (!mask.copy(mask, image.w(), image.h(), 1, -1, -1, -1)) return false;
  if (!mask.lockRead()) return false;
  if (!image.lock(LOCK_READ_WRITE)) {
    mask.unlock();
    return false;
  }
  for (Int y = 0; y < image.lockSize.y; ++y)
    for (Int x = 0; x < image.lockSize.x; ++x) {
      Color c = image.color(x, y);
      c.a = Byte(mask.pixel(x, y));
      image.color(x, y, c);
    }
  image.unlock();
  mask.unlock();
  return true;
}

// The frame shrunk on the device to width x height into a pooled target, to be read back at that
// size: reading back and scaling the whole frame on the CPU costs far more. Up to 8 times
// smaller on an axis it is one draw, each pixel the mean of sixteen texels spread over its
// footprint; a larger frame is first shrunk by 4 (where those sixteen are all the texels). The
// bytes are filtered as stored, as the CPU filter does, through linear views: that also spares
// the device the sRGB steps. False where the device cannot do it.
Bool ShrinkOnDevice(RenderTargetPtr &result, ImageType &stored, RenderTarget &main, Int width, Int height) {
  // Shrinks a single-sample frame and does not enlarge: a request larger on either axis is
  // refused.
  if (main.samples > 1 || !main.view || main.hwSize.x < width || main.hwSize.y < height) return false;
  stored = ImageType(main.hwType);
  Bool swap = ImageTypeIsSRGB(stored) && main.viewAlt;
  // With the other view the bytes are read undecoded and go into a linear target. Without it the
  // target is sRGB as well, so decoding on read and encoding on write cancel out.
  RenderTargetKind kind = ImageTypeIsSRGB(stored) && !swap ? RT_SRGBA : RT_RGBA;
  RenderTargetPtr steps[2];
  Image *from = &main;
  VecI2 at(main.hwSize.x, main.hwSize.y);
  // Each axis goes its own way: a width of 7680 wanted at 800 is above 6400, so it becomes 1920
  // first and 800 in the second round. A frame already at the wanted size skips the loop.
  for (Int i = 0; at != VecI2(width, height); ++i) {
    at.x = at.x > 8 * width ? at.x / 4 : width;
    at.y = at.y > 8 * height ? at.y / 4 : height;
    // The two targets take turns, so the one being read is not the one being written.
    RenderTargetPtr &to = steps[i & 1];
    to.get(at.x, at.y, 1, kind);
    // The caller labels the bytes with the stored type afterwards, so a target of another size or
    // layout cannot be used.
    if (!to || to->hwSize.x != at.x || to->hwSize.y != at.y ||
        ImageTypeExcludeSRGB(ImageType(to->hwType)) != ImageTypeExcludeSRGB(stored))
      return false;
    // The frame is the one image that needs its other view, and the same call after the draw puts
    // its usual view back.
    if (from == &main && swap) main.swapSRGBShader();
    from->drawShrunk(*to, true);
    if (from == &main && swap) main.swapSRGBShader();
    from = to.target();
  }
  // Nothing was drawn, so the caller has to read the frame itself.
  if (from == &main) return false;
  result = from == steps[0].target() ? steps[0] : steps[1];
  return true;
}

// The folder part of a file name, its separator kept.
String FolderOf(const String &name) {
  // "shots/a/1.png" gives "shots/a/"; a name without a separator gives an empty string.
  for (Int i = name.length() - 1; i >= 0; --i)
    if (name[i] == '/' || name[i] == '\\') return Substring(name, 0, i + 1);
  return String();
}
}  // namespace

// Creation and release ---------------------------------------------------------------------------
Bool RendererClass::rtCreate() {
  if (LogStartup) WriteLogLine(u"RendererClass.rtCreate");
  SyncLocker locker(D.lock());
  // Starting from nothing lets this be called again when the display changes.
  rtDel();
  // Only targets nobody holds leave the pool: a reference kept elsewhere must stay valid.
  RenderTargetPoolDropIdle();
  RenderTarget *main = RendererBackBuffer();
  // Having no device or back buffer yet is not a failure: there is just nothing to create.
  if (!Display::device || !main || !main->is()) return true;

  VirtualRealityClass &vr = VirtualReality;
  RenderTarget *headset = vr.active() ? vr.eyeImage(0) : nullptr;
  // With a headset active its eye image takes the back buffer's place as the main colour.
  defaultColor = headset ? headset : main;
  // Depth must have the size and sample count of the colour it is bound with; a count of 0 is
  // taken as 1.
  if (!ownDepth.create(VecI2(defaultColor->w(), defaultColor->h()), D24S8, IMAGE_DS, Byte(Max(Int(defaultColor->samples), 1))))
    return false;
  defaultDepth = &ownDepth;
  createShadowTargets();
  // Full float is tried before half float. A failure ends the loop, and the check below then
  // removes both, so later code finds either two luminance targets or none.
  for (RenderTarget &l : luminance)
    if (!l.create(VecI2(1, 1), F32, IMAGE_RT, 1) && !l.create(VecI2(1, 1), F16, IMAGE_RT, 1)) break;
  if (luminance[0].is() && luminance[1].is()) {
    persistent[0] = &luminance[0];
    persistent[1] = &luminance[1];
  } else {
    luminance[0].del();
    luminance[1].del();
  }
  set(defaultColor, nullptr, nullptr, nullptr, defaultDepth, false, DEPTH_WRITE);
  MainShaders.linkShadowMaps();
  return true;
}

void RendererClass::rtDel() {
  // Held throughout so that no other thread using the display's lock sees the targets half
  // released.
  SyncLocker locker(D.lock());
  colour.clear();
  output.clear();
  alphaTarget.clear();
  // What outlives a frame goes before the pool does.
  depth1.clear();
  reflection.clear();
  layerColor.clear();
  layerDepth.clear();
  // Frame targets a frame may leave held (the single-sample depth stays for later readers) go
  // before the pool does.
  for (RenderTargetPtr *t : {&depth, &depth1, &normal, &velocity, &reflection, &lightBuffer, &lightBuffer1,
                             &ambientOcclusion, &shadowFactor})
    t->clear();
  // defaultDepth points at ownDepth, so the pointers go before the target does.
  defaultColor = defaultDepth = nullptr;
  ownDepth.del();
  shadowAtlas.del();
  cloudShadowAtlas.del();
  shadowMap = nullptr;
  shadowMapSizeUsed = 0;
  for (RenderTarget &l : luminance) l.del();
  for (auto &pair : bloomTargets)
    for (RenderTargetPtr &t : pair) t.clear();
  persistent[0] = persistent[1] = nullptr;
  // These point at targets just released; a later comparison must not match them.
  for (Int i = 0; i < 4; ++i) boundColor[i] = nullptr, boundColorView[i] = nullptr;
  boundDepth = nullptr;
  boundDepthView = nullptr;
  stale_ = true;
  resolution = VecI2();
  outputBound = false;
  // With boundDepth null this empties the three depth views as well.
  updateDepthViews();
  // The shaders still refer to the atlases deleted above until they are linked again.
  MainShaders.linkShadowMaps();
  Effects2DRelease();
  StagesRelease();
}

void RendererClass::rtClean() {
  // Releasing the renderer's references first makes their targets idle, so the pool can then drop
  // them.
  rtDel();
  RenderTargetPoolDropIdle();
}

void RendererClass::createShadowTargets() {
  SyncLocker locker(D.lock());
  shadowAtlas.del();
  cloudShadowAtlas.del();
  // The atlas is three cells high, and that height must fit a texture. The product is made in
  // Long, and a size of 8192 with a limit of 16384 comes down to 16384 / 3 = 5461.
  Long requested = Long(D.shadowMapSize) * 3;
  Int c = Int((requested < D.maxTextureSize ? requested : Long(D.maxTextureSize)) / 3);
  if (c < 0) c = 0;
  Bool made = false;
  if (c > 0 && Display::device)
    for (ImageType t : kShadowTypes)
      if (shadowAtlas.create(VecI2(2 * c, 3 * c), t, IMAGE_DS_TEX, 1)) {
        made = true;
        break;
      }
  // Zero when no depth format could be created, while the setting below keeps the clamped size.
  shadowMapSizeUsed = made ? c : 0;
  D.shadowMapSize = c;
  shadowMap = made ? &shadowAtlas : nullptr;
  // The cloud atlas uses the same two by three cells, and can be missing without affecting the
  // shadow atlas.
  Int e = D.cloudShadowSize;
  if (e > 0 && Display::device)
    for (ImageType t : kCloudTypes)
      if (cloudShadowAtlas.create(VecI2(2 * e, 3 * e), t, IMAGE_RT, 1)) break;
  // Linked after both attempts, so that the shaders see the new atlases or their absence.
  MainShaders.linkShadowMaps();
  D.shadowJitterParam();
}

// Binding ----------------------------------------------------------------------------------------
GpuView *RendererClass::depthView(RenderTarget *depth, Byte mode) const {
  if (!depth) return nullptr;
  // A depth without a read-only view is bound through its writable one in either mode.
  if (mode == DEPTH_WRITE || !depth->dsvReadOnly) return depth->dsv;
  return depth->dsvReadOnly;
}

void RendererClass::applyViewport(Bool useViewRect) {
  // The conversion uses the bound target's resolution, so that must be up to date before the call.
  RectI r = useViewRect ? ScreenToTargetPixel(D.viewRectUnits) : RectI(0, 0, resolution.x, resolution.y);
  D.viewActive.setRect(r);
  D.viewActive.set();
  D.viewCoords(-1);
}

void RendererClass::set(RenderTarget *c0, RenderTarget *c1, RenderTarget *c2, RenderTarget *c3, RenderTarget *depth,
                        Bool useViewRect, Byte depthMode) {
  RenderTarget *c[4] = {c0, c1, c2, c3};
  GpuView *views[4];
  for (Int i = 0; i < 4; ++i) views[i] = c[i] ? c[i]->rtv : nullptr;
  GpuView *dv = depthView(depth, depthMode);
  // Remembered for bound and endEyes, which have to bring back the same kind of view.
  boundViewRect = useViewRect;
  boundDepthMode = depthMode;
  // The same views need no device call, unless a released target made the remembered ones
  // unreliable.
  if (!stale_ && SameViews(views, boundColorView) && dv == boundDepthView) {
    for (Int i = 0; i < 4; ++i) boundColor[i] = c[i];
    if (depth == boundDepth) {
      // The targets are unchanged, so the resolution still holds and just the rectangle may have
      // moved.
      RectI r = useViewRect ? ScreenToTargetPixel(D.viewRectUnits) : RectI(0, 0, resolution.x, resolution.y);
      if (r == D.viewActive.rect) return;
      D.viewActive.setRect(r);
      D.viewActive.set();
      D.viewCoords(-1);
      return;
    }
    boundDepth = depth;
    updateDepthViews();
  } else {
    // What is drawn into is no input meanwhile; a read-only depth view may stay one.
    for (Int i = 0; i < 4; ++i)
      if (c[i] && views[i] != boundColorView[i]) {
        // Either view of the texture may be bound as an input, so both are taken out.
        ShaderImageUnbind(c[i]->view);
        ShaderImageUnbind(c[i]->viewAlt);
      }
    if (depth && dv == depth->dsv && dv != boundDepthView) ShaderImageUnbind(depth->view);
    for (Int i = 0; i < 4; ++i) boundColor[i] = c[i], boundColorView[i] = views[i];
    boundDepth = depth;
    boundDepthView = dv;
    stale_ = false;
    updateDepthViews();
    if (Platform::GpuDevice *device = Display::device) {
      // Trailing empty slots are cut off but gaps stay: colours in slots 0 and 2 give a count of
      // 3.
      Int count = 4;
      while (count > 0 && !views[count - 1]) --count;
      device->setRenderTargets(count, views, dv);
    }
  }
  // A pass with depth alone, as for shadows, takes its size from the depth.
  RenderTarget *source = c0 ? c0 : depth;
  // Has to come before applyViewport, which converts the view with it.
  resolution = source ? VecI2(source->w(), source->h()) : VecI2();
  if (source && MainShaders.RTSize) {
    Flt w = Flt(source->hwSize.x), h = Flt(source->hwSize.y);
    if (w > 0 && h > 0) MainShaders.RTSize->set(Vec4(1 / w, 1 / h, w, h));
  }
  applyViewport(useViewRect);
  outputBound = c0 && c0 == defaultColor;
}

void RendererClass::set(const RendererTargets &t) {
  set(t.color[0], t.color[1], t.color[2], t.color[3], t.depth, t.useViewRect, t.depthMode);
  // The bind above derives a viewport from the view; one set by hand, such as an eye's half, is
  // put back here. Together with bound this restores an earlier state.
  if (t.viewport == D.viewActive.rect) return;
  D.viewActive.setRect(t.viewport);
  D.viewActive.set();
  D.viewCoords(-1);
}

// Hands out plain pointers without holding the targets, so they must still exist when the result
// is passed to set.
RendererTargets RendererClass::bound() const {
  RendererTargets t;
  for (Int i = 0; i < 4; ++i) t.color[i] = boundColor[i];
  t.depth = boundDepth;
  t.useViewRect = boundViewRect;
  t.depthMode = boundDepthMode;
  t.viewport = D.viewActive.rect;
  return t;
}

// Swaps the depth view under the colours already bound. boundDepth stays as it is, so the view
// should belong to that target.
void RendererClass::setDepth(GpuView *view) {
  if (view == boundDepthView) return;
  boundDepthView = view;
  if (Platform::GpuDevice *device = Display::device) {
    Int count = 4;
    while (count > 0 && !boundColorView[count - 1]) --count;
    device->setRenderTargets(count, boundColorView, view);
  }
}

void RendererClass::setDefaultDepth() {
  if (boundDepth && boundDepthView != depthWritable) setDepth(depthWritable);
}

void RendererClass::updateDepthViews() {
  depthWritable = boundDepth ? boundDepth->dsv : nullptr;
  depthReadOnly = boundDepth ? boundDepth->dsvReadOnly : nullptr;
  // Falls back to the writable view when there is no read-only one.
  depthReadable = depthReadOnly ? depthReadOnly : depthWritable;
}

void RendererClass::setMainTargets() {
  // Before rtCreate has chosen a main colour, the back buffer serves.
  RenderTarget *c = defaultColor ? defaultColor : RendererBackBuffer();
  set(c, nullptr, nullptr, nullptr, defaultDepth, true, DEPTH_WRITE);
}

void RendererClass::forget(const RenderTarget *target) {
  if (!target) return;
  Bool any = false;
  // Checks every slot, as the target may be in more than one.
  for (Int i = 0; i < 4; ++i)
    if (boundColor[i] == target) boundColor[i] = nullptr, boundColorView[i] = nullptr, any = true;
  if (boundDepth == target) boundDepth = nullptr, boundDepthView = nullptr, any = true;
  // A target that was not bound leaves the remembered state valid.
  if (!any) return;
  // Views made later may take the released ones' addresses: the next bind goes to the device.
  stale_ = true;
  updateDepthViews();
}

// Stereo -----------------------------------------------------------------------------------------
namespace {
// Eye 0 gets the left half and eye 1 the right: a view from 0 to 1920 splits at 960. It cuts the
// rectangle active at the call, which therefore has to be the whole view.
RectI EyePixels(Int eye) {
  RectI r = D.viewActive.rect;
  Int mid = (r.min.x + r.max.x) / 2;
  if (eye == 0) r.max.x = mid;
  else r.min.x = mid;
  return r;
}
}  // namespace

Rect RendererClass::eyeRect(Int eye) {
  // Without stereo, or for another index, the whole view is the answer.
  if (!stereo || eye < 0 || eye > 1) return D.viewRectUnits;
  RectI saved = D.viewActive.rect, e = EyePixels(eye);
  // The eye's rectangle is in place just while the shader viewport is computed, then the saved one
  // returns. Unlike setEye, this leaves the matrices as they are.
  D.viewActive.setRect(e);
  D.viewActive.setShaderViewport(&VirtualRealityEyeOffset[eye]);
  D.viewActive.setRect(saved);
  return PixelToScreen(e);
}

void RendererClass::setEye(Int eye) {
  if (!stereo || eye < 0 || eye > 1) return;
  // Leaves the active rectangle at the eye's half, so the whole view has to be back before this is
  // called for the other eye.
  D.viewActive.setRect(EyePixels(eye));
  D.viewActive.set();
  D.viewActive.setShaderViewport(&VirtualRealityEyeOffset[eye]);
  SetProjMatrix(VirtualRealityEyeOffset[eye]);
  SetCamMatrix(EyeMatrix[eye]);
  D.viewCoords(eye);
}

void RendererClass::endEyes() {
  if (!stereo) return;
  // Works the whole view out again from the last bind's settings, since the active rectangle holds
  // an eye's half.
  applyViewport(boundViewRect);
  D.viewActive.setShaderViewport(nullptr);
  D.viewActive.setProjMatrix();
  SetCamMatrix(ActiveCam.matrix);
}

// Capture and screenshots ------------------------------------------------------------------------
Bool RendererClass::capture(Image &image, Int width, Int height, Int type, Int mode, Int mips, Bool keepAlpha) {
  SyncLocker locker(D.lock());
  FrameCapture started;
  // The result need not be checked: a failed start is recorded in the capture, and captureFinish
  // returns false for it.
  captureStart(started, width, height);
  return captureFinish(started, image, type, mode, mips, keepAlpha);
}

Bool RendererClass::captureStart(FrameCapture &capture, Int width, Int height) {
  SyncLocker locker(D.lock());
  // Drops what an earlier, unfinished capture may still hold.
  capture.clear();
  RenderTarget *main = RendererBackBuffer();
  if (!main) return false;
  capture.width = width;
  capture.height = height;
  // A size of 0 or below asks for no particular size, so there is nothing to shrink to.
  if (width > 0 && height > 0 && ShrinkOnDevice(capture.shrunk, capture.stored, *main, width, height)) {
    // The device works on the picture while the caller goes on.
    if (Platform::GpuDevice *device = Display::device) device->submit();
    return capture.started = true;
  }
  // Without the shrink the whole frame is read back now, as it stands.
  return capture.started = capture.frame.capture(*main);
}

Bool RendererClass::captureFinish(FrameCapture &capture, Image &image, Int type, Int mode, Int mips, Bool keepAlpha) {
  SyncLocker locker(D.lock());
  Bool read = capture.started;
  if (read && capture.shrunk) {
    read = image.capture(*capture.shrunk);
    // The pooled targets keep the frame's encoded bytes under the linear type.
    if (read) image.type = image.hwType = capture.stored;
  } else if (read) {
    // Takes over the frame's pixels instead of copying them.
    image.swap(capture.frame);
  }
  // Read before the clear below, which empties the capture.
  Int width = capture.width, height = capture.height;
  capture.clear();
  if (!read) {
    // A failed capture leaves an empty image, not an earlier picture.
    image.del();
    return false;
  }
  // A type beyond the table is taken as none asked for.
  ImageType want = type > 0 && type < IMAGE_TYPE_NUM ? ImageType(type) : image.type;
  Bool alpha = alphaTarget && alphaTarget->is();
  // The frame's own alpha is not coverage, so it is made opaque when the result keeps an alpha
  // channel. It is left alone just when the alpha target is about to replace it.
  if (ImageTypes[want].a && ImageTypes[image.type].a && (!keepAlpha || !alpha)) Opaque(image);
  if (!image.copy(image, width, height, 1, want, mode, mips, FILTER_DEFAULT)) return false;
  if (keepAlpha && alpha) {
    // Without usable coverage the picture becomes fully opaque.
    if (!AlphaFromTarget(image, *alphaTarget)) Opaque(image);
    // The copy built the mip maps before the alpha was written, so they are made again.
    image.updateMipMaps();
  }
  return true;
}

String RendererClass::ScreenshotName(const String &folder, const String &extension) {
  // Takes the first free number: "shots/" and "png" give "shots/0.png", then "shots/1.png". The
  // number is appended directly, so the folder must bring its separator. With all 10000 names
  // taken the result is empty.
  for (Int n = 0; n < 10000; ++n) {
    String name = folder;
    name += n;
    if (extension.is()) {
      name += u".";
      name += extension;
    }
    if (!FExistSystem(name)) return name;
  }
  return String();
}

Bool RendererClass::screenshot(const String &folder, const String &extension, Bool keepAlpha) {
  String name = ScreenshotName(folder, extension);
  // An empty name means that no number was free, and nothing is written.
  return name.is() && writeFrame(name, keepAlpha);
}

Bool RendererClass::writeFrame(const String &name, Bool keepAlpha) {
  if (!name.is() || !ImageExportHook) return false;
  Image image;
  if (keepAlpha) {
    if (!capture(image, -1, -1, R8G8B8A8_SRGB, IMAGE_SOFT, 1, true)) return false;
  } else {
    // Covers reading and converting the frame; the lock is gone before the file is written.
    SyncLocker locker(D.lock());
    RenderTarget *main = RendererBackBuffer();
    if (!main || !image.capture(*main)) return false;
    // Going to a type without alpha drops the channel, so the frame's alpha does not reach the
    // file.
    if (ImageTypes[image.type].a && !image.copy(image, -1, -1, -1, R8G8B8_SRGB, IMAGE_SOFT, 1)) return false;
  }
  String folderPart = FolderOf(name);
  // Makes the folder first, so that a name in a new one can be written.
  if (folderPart.is()) FCreateDirs(folderPart);
  return ImageExportHook(image, name);
}

RenderTargetPtr RendererClass::frameCopy() {
  RenderTargetPtr copy;
  RenderTarget *source = boundColor[0];
  // The copy samples the source, so a target without a shader view gives an empty result, as does
  // having none bound.
  if (!source || !source->is() || !source->view) return copy;
  // One sample whatever the source has, in the kind matching its type.
  copy.get(source->w(), source->h(), 1, RenderTargetKindOf(source->type));
  source->drawCopy(*copy, true);
  return copy;
}

// Timings and glow -------------------------------------------------------------------------------
void RendererClass::updateTimings() {
  if (!timing) return;
  Dbl now = Time.now();
  // Refreshes at most about once a second, so the figures stay readable.
  if (now - timingsUpdated <= 1) return;
  // The Max avoids dividing by zero when no frame was counted.
  Flt frames = Flt(Max(timedFrames, 1));
  // Turns the sums into means per frame in place: 0.12 s over 60 frames becomes 0.002 s.
  for (Flt &t : stepTime) t /= frames;
  frameTime /= frames;
  timedFrames = 0;
  timingsUpdated = now;
}

void RendererClass::checkGlow() {
  Bool alphaColour = colour && ImageTypes[colour->type].a > 0;
  // Can turn glow off but not on. It needs a colour with alpha that is separate from the output,
  // and both settings allowing it.
  if (!alphaColour || !D.glowAllowed || !D.bloomAllowed || colourIsOutput()) glow = false;
}

// The display's layer -----------------------------------------------------------------------------
void Display::layerBegin() {
  RendererClass &r = Renderer;
  RenderTarget *out = r.defaultColor ? r.defaultColor : RendererBackBuffer();
  if (!out || !out->is()) return;
  // Targets left from an earlier layer are used again instead of being fetched anew.
  if (!r.layerColor) r.layerColor.get(out->w(), out->h(), 1, RT_SRGBA);
  if (!r.layerDepth) r.layerDepth.getDepth(out->w(), out->h(), 1, true);
  r.set(r.layerColor.target(), nullptr, nullptr, nullptr, r.layerDepth.target(), false);
}

RenderTargetPtr Display::layerEnd() {
  RendererClass &r = Renderer;
  // This reference keeps the target alive while the renderer drops its own; the caller then holds
  // it.
  RenderTargetPtr layer = r.layerColor;
  r.layerColor.clear();
  r.layerDepth.clear();
  // Moves the binding off the layer, so that the caller can read it.
  r.setMainTargets();
  return layer;
}

// Conversions ------------------------------------------------------------------------------------
VecI2 RenderTargetSize() {
  // The bound target comes first, so conversions follow what is being drawn into; the back buffer
  // and then the swap chain's description stand in when nothing is bound.
  if (Renderer.boundColor[0] || Renderer.boundDepth) return Renderer.resolution;
  if (Platform::GpuTexture *b = D.backBufferTexture()) return VecI2(b->desc().width, b->desc().height);
  return VecI2(Display::swapChainDesc.width, Display::swapChainDesc.height);
}

GpuView *RenderColorTarget(Int i) { return i >= 0 && i < 4 ? Renderer.boundColorView[i] : nullptr; }
GpuView *RenderDepthTarget() { return Renderer.boundDepthView; }

RectI ScreenToTargetPixel(const Rect &r) {
  Units u;
  if (!u.valid()) return RectI();
  // Units run upwards from the centre and rows downwards from the top, so the rectangle's max y
  // gives the first row. With half sizes 1.6 and 0.9 on 1920x1080, the units (0, 0) to (1.6, 0.9)
  // become the pixels (960, 0) to (1920, 540).
  return RectI(Display::RoundEdge((r.min.x + u.w) * u.W / u.w2), Display::RoundEdge((u.h - r.max.y) * u.H / u.h2),
               Display::RoundEdge((r.max.x + u.w) * u.W / u.w2), Display::RoundEdge((u.h - r.min.y) * u.H / u.h2));
}

Rect PixelToScreen(const RectI &p) {
  Units u;
  if (!u.valid()) return Rect();
  // The inverse of ScreenToTargetPixel apart from rounding, with the same exchange of top and
  // bottom.
  return Rect(p.min.x * u.w2 / u.W - u.w, u.h - p.max.y * u.h2 / u.H, p.max.x * u.w2 / u.W - u.w,
              u.h - p.min.y * u.h2 / u.H);
}

Vec2 PixelToScreenSize(Flt p) {
  Units u;
  if (!u.valid()) return Vec2();
  // A length and not a position, so no centre is subtracted and y is not flipped.
  return Vec2(u.w2 * p / u.W, u.h2 * p / u.H);
}

Vec2 ScreenToPixelSize(const Vec2 &s) {
  Units u;
  if (!u.valid()) return Vec2();
  return Vec2(u.W * s.x / u.w2, u.H * s.y / u.h2);
}

Rect ViewRectToTargetUV() {
  Units u;
  if (!u.valid()) return Rect();
  const Rect &r = D.viewRectUnits;
  // Rounded to whole pixels first, so that the half-pixel inset below starts from true pixel
  // edges.
  Flt l = std::round((r.min.x + u.w) * u.W / u.w2), t = std::round((u.h - r.max.y) * u.H / u.h2),
      rt = std::round((r.max.x + u.w) * u.W / u.w2), b = std::round((u.h - r.min.y) * u.H / u.h2);
  // The centres of the outermost pixels: a view filling 1920 columns runs from 0.5 / 1920 to
  // 1919.5 / 1920, so filtering stays inside it.
  return Rect((l + 0.5f) / u.W, (t + 0.5f) / u.H, (rt - 0.5f) / u.W, (b - 0.5f) / u.H);
}

// With the display ------------------------------------------------------------------------------
// The frame's lists come with the frame; at creation the view is built from the cameras.
void RendererCreate() {
  UpdateCamVelScale();
  UpdateCamView();
  InitDrawLists();
  // The depth prepass and the shadow casters' standard techniques: the default material's.
  TechniqueDescriptor d;
  // Described with positions alone, so one technique serves opaque meshes that need nothing else
  // from their material.
  d.initSingle(&MaterialDefault, VTX_POS, 0, false);
  Renderer.earlyZTechnique = d.earlyZ();
  Renderer.positionTechnique = d.position();
  SkyResourcesCreate();
  TheWater.create();
  Fur.create();
}

void RendererDel() {
  FreeDrawLists();
  // The frame's lights keep their list's memory from one frame to the next.
  Lights.freeAll();
  FreeShaderParamChanges();
  // The meshes are gone by now; their materials hold images and the lists' buckets.
  Material::freeAll();
  PostRelease();
  // Environments hold images as the sun does; both go before the images.
  Environments.freeAll();
  SkyResourcesDel();
  TheWater.del();
  Fur.del();
  DecalShaders.del();
  // Cleared so that nothing draws with a technique after the shaders have gone.
  Renderer.earlyZTechnique = Renderer.positionTechnique = nullptr;
  // The targets go last, after the users released above.
  Renderer.rtDel();
}

// Hooks ------------------------------------------------------------------------------------------
void RendererInstall() {
  // The hooks capture nothing and reach the global Renderer when called, so they can be set before
  // any target exists.
  Renderer.shadowTargetsCreate = [] { Renderer.createShadowTargets(); };
  LightsInstall();
  SkyInstall();
  WaterInstall();
  DecalsInstall();
  ParticlesInstall();
  Renderer.rebindTargets = [] { Renderer.setMainTargets(); };
  Renderer.updateFrustum = [] { ViewFrustum.setFromView(); };
  // The camera's parameters are sent first, then the matrix is set.
  Renderer.cameraShaderValues = [] {
    SendCamParams();
    SetMatrix();
  };

  ViewDesc::ViewDescSet = [](const ViewDesc &v) {
    Rect rect = v.viewport;
    // The one angle of the description serves both axes.
    D.viewRect(&rect, v.nearZ, v.farZ, Vec2(v.fov, v.fov), v.mode);
  };

  WorldDrawLink &w = WorldDrawServices;
  w.currentFrustum = []() -> const Frustum * { return &ViewFrustum; };
  // The caller owns the frustum and returns it through deleteFrustum, so both the allocation and
  // the release happen here.
  w.newFrustum = [] { return new Frustum; };
  w.deleteFrustum = [](Frustum *f) { delete f; };
  // Just the far distance comes from the caller; the angles and the camera are those active at the
  // call.
  w.frustumFromView = [](Frustum &f, Flt far) { f.set(far, D.viewActive.fov, CamMatrix); };
  w.boxTest = [](const Frustum &f, const Box &box, Bool &inside) { return f(box, inside); };
  w.ballTest = [](const Frustum &f, const Ball &ball) { return f(ball); };
  w.boxMatrixTest = [](const Frustum &f, const Box &box, const Matrix &m) { return f(Extent(box), m); };
  w.intersectingAreas = [](const Frustum &f, Memc<VecI2> &cells, Flt areaSize, Int ordered, const RectI &clip) {
    // The clip rectangle is passed by address and is needed just for the duration of the call.
    f.getIntersectingAreas(cells, areaSize, true, ordered != 0, true, &clip);
  };
  // The world's wind: the sway phases of the materials' wind effects.
  w.advanceAnimationPhases = [](Flt dt) { D.grassBend(dt); };
  DrawListsInstall();
}
}  // namespace Ko
