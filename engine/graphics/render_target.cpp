/*
 * Creates render targets with their views and hands them out from a sorted pool through counted
 * RenderTargetPtr handles. RenderTargetKindsResolve has to fill the kind table before the first
 * request, because get looks up the image type there and ends the program if there is none. A
 * target whose last handle lets go stays in the pool for the next request with the same size, type
 * and sample count. The screen fade at the end takes its pictures from that pool.
 */
#include "engine/graphics/render_target.h"

#include <utility>

#include "engine/app/state.h"
#include "engine/core/exit.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// Sorted by CompareKey, with equal keys side by side; FindKey and get both depend on that.
Memx<RenderTarget> RenderTargetPool;
// First index 0 for single-sampled, 1 for multisampled. None marks a kind that no candidate can
// serve.
ImageType RenderTargetKindTypes[2][RT_KIND_NUM];

namespace {
struct KindRow {
  const Char *name;
  ImageType candidates[6];  // tried in order, up to the first None
};
// Indexed by kind, so the rows must follow the order of the RT_ constants. RGB_F fills all six
// places and therefore has no closing None.
const KindRow Kinds[RT_KIND_NUM] = {
    {u"SRGBA", {R8G8B8A8_SRGB}},
    {u"SRGB", {R8G8B8A8_SRGB}},
    {u"SRGB_P", {F16_3, F16_4, R8G8B8A8_SRGB}},
    {u"SRGBA_H", {F16_4, R8G8B8A8_SRGB}},
    {u"SRGB_H", {F16_3, F16_4, R8G8B8A8_SRGB}},
    {u"SRGBA_F", {F32_4, F16_4, R8G8B8A8_SRGB}},
    {u"SRGB_F", {F32_3, F32_4, F16_3, F16_4, R8G8B8A8_SRGB}},
    {u"RGBA", {R8G8B8A8}},
    {u"RGB", {R10G10B10A2, R8G8B8A8}},
    {u"RGB_P", {R10G10B10A2, F16_3, F16_4, R8G8B8A8}},
    {u"RGBA_H", {F16_4, R8G8B8A8}},
    {u"RGB_H", {F16_3, F16_4, R10G10B10A2, R8G8B8A8}},
    {u"RGBA_F", {F32_4, F16_4, R8G8B8A8}},
    {u"RGB_F", {F32_3, F32_4, F16_3, F16_4, R10G10B10A2, R8G8B8A8}},
    {u"RGBA_S", {R8G8B8A8_SIGN, F16_4}},
    {u"F32", {F32, F16}},
    {u"F16", {F16, F32}},
    {u"ONE", {R8, R8G8, R8G8B8A8}},
    {u"ONE_S", {R8_SIGN, R8G8_SIGN, F16, R8G8B8A8_SIGN, F32}},
    {u"TWO", {R8G8, R8G8B8A8}},
    {u"TWO_S", {R8G8_SIGN, R8G8B8A8_SIGN, F16_2}},
    {u"DS", {D24S8, D24X8, D32, D16}},
};

Bool HasDepth(ImageType type) { return type < IMAGE_TYPE_NUM && ImageTypes[type].d > 0; }

// The pool's order: width, height, type, samples.
Int CompareKey(const RenderTarget &t, Int w, Int h, ImageType type, Byte samples) {
  // Comparing without sRGB keeps an entry's place in the order valid when toggleSRGB changes its
  // type.
  ImageType own = ImageTypeExcludeSRGB(t.type);
  if (t.hwSize.x != w) return t.hwSize.x < w ? -1 : 1;
  if (t.hwSize.y != h) return t.hwSize.y < h ? -1 : 1;
  if (own != type) return own < type ? -1 : 1;
  if (t.samples != samples) return t.samples < samples ? -1 : 1;
  return 0;
}

// An entry with the key (true) or where one would go.
Bool FindKey(Int w, Int h, ImageType type, Byte samples, Int &index) {
  // Among several equal entries this finds any one, not the first. On a miss lo ends at the first
  // entry greater than the key, where an insertion keeps the order.
  Int lo = 0, hi = RenderTargetPool.count();
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    Int c = CompareKey(RenderTargetPool[mid], w, h, type, samples);
    if (c == 0) {
      index = mid;
      return true;
    }
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  index = lo;
  return false;
}

// Does not return, so code after a failed request needs no error path. An out-of-range kind is
// printed as a question mark.
[[noreturn]] void PoolFailed(Int w, Int h, Byte kind, Byte samples) {
  String text(u"Can't create Render Target ");
  text += w;
  text += u"x";
  text += h;
  text += u" ";
  text += RenderTargetKindName(kind);
  text += u", samples:";
  text += Int(samples);
  Exit(text);
}

Platform::GpuDevice *Device() { return Display::device; }
}  // namespace

const Char *RenderTargetKindName(Int kind) { return kind >= 0 && kind < RT_KIND_NUM ? Kinds[kind].name : u"?"; }

void RenderTargetKindsResolve() {
  for (Int k = 0; k < RT_KIND_NUM; ++k)
    for (Int multi = 0; multi < 2; ++multi) {
      ImageType found = None;
      for (ImageType t : Kinds[k].candidates) {
        if (t == None) break;
        Byte support = ImageTypes[t].support;
        // Multisampling asks for the same support bit for colour and depth types; only the
        // single-sampled case tells them apart.
        Bool ok = multi ? (support & IMAGE_SUPPORT_MSRT) != 0
                        : (support & (HasDepth(t) ? IMAGE_SUPPORT_DS : IMAGE_SUPPORT_RT)) != 0;
        if (ok) {
          found = t;
          break;
        }
      }
      RenderTargetKindTypes[multi][k] = found;
    }
}

RenderTargetKind RenderTargetKindFor(Int precision, Bool alpha) {
  // There is no separate middle step with alpha: precision 1 and 2 both give RT_SRGBA_H, while
  // without alpha they give RT_SRGB_P and RT_SRGB_H.
  if (alpha) return precision <= 0 ? RT_SRGBA : precision <= 2 ? RT_SRGBA_H : RT_SRGBA_F;
  return precision <= 0 ? RT_SRGB : precision == 1 ? RT_SRGB_P : precision == 2 ? RT_SRGB_H : RT_SRGB_F;
}

RenderTargetKind RenderTargetKindOf(ImageType type) {
  if (type >= IMAGE_TYPE_NUM) return RT_SRGBA;
  // Alpha counts only from 8 bits up, so a type with two alpha bits is treated as having none.
  return RenderTargetKindFor(ImageTypes[type].precision, ImageTypes[type].a >= 8);
}

// RenderTarget ------------------------------------------------------------------------------------
void RenderTarget::releaseViews() {
  // The renderer has to let go of this target while its views still exist, or it would keep
  // pointers to released ones.
  if ((rtv || dsv) && Device()) Renderer.forget(this);
  // The plain view is not in this list, as createViews does not make it.
  Platform::GpuView **views[] = {&viewAlt, &rtv, &rtvAlt, &dsv, &dsvReadOnly};
  for (Platform::GpuView **v : views) {
    // Device objects die with their device; afterwards only the pointers are dropped.
    if (*v && Device()) {
      ShaderImageReleased(*v);
      (*v)->release();
    }
    *v = nullptr;
  }
}

RenderTarget &RenderTarget::del() {
  releaseViews();
  Image::del();
  return *this;
}

// Needs the texture, type and mode to be set already. Only the main view decides success; the sRGB
// twin's views and the read-only depth view may stay null.
Bool RenderTarget::createViews() {
  releaseViews();
  Platform::GpuDevice *device = Device();
  if (!device || !texture) return false;
  Int format = ImageTypes[type].format;
  if (mode == IMAGE_RT) {
    rtv = device->createRenderTargetView(texture, format);
    if (!rtv) return false;
    ImageType twin = ImageTypeToggleSRGB(type);
    // A type without an sRGB counterpart toggles to itself, and 0 then skips the second pair of
    // views.
    Int twinFormat = twin != type ? ImageTypes[twin].format : 0;
    if (twinFormat) {
      viewAlt = device->createShaderView(texture, twinFormat);
      rtvAlt = device->createRenderTargetView(texture, twinFormat);
    }
    return true;
  }
  if (mode == IMAGE_DS || mode == IMAGE_DS_TEX) {
    dsv = device->createDepthView(texture, format, false);
    if (!dsv) return false;
    dsvReadOnly = device->createDepthView(texture, format, true);
    return true;
  }
  return false;
}

// On failure the target is left empty through del. A sample count of 0 means 1.
Bool RenderTarget::create(const VecI2 &s, ImageType t, ImageMode m, Byte sampleCount) {
  releaseViews();
  if (!Image::create(s.x, s.y, 1, t, m, 1, sampleCount ? sampleCount : 1) || !createViews()) {
    del();
    return false;
  }
  if (rtv) {
    SyncLocker locker(Display::lock());
    clearView(Vec4(0, 0, 0, 0));
  } else if (dsv) {
    SyncLocker locker(Display::lock());
    // Stencil is cleared only when the hardware type has stencil bits.
    UInt what = Platform::GPU_CLEAR_DEPTH | (ImageTypes[hwType].s ? UInt(Platform::GPU_CLEAR_STENCIL) : 0u);
    Device()->clearDepthStencil(dsv, what, 0, 0);
  }
  Time.skipFrames(1);
  return true;
}

Bool RenderTarget::createFromSwapChain() {
  del();
  Platform::GpuDevice *device = Device();
  Platform::GpuTexture *buffer = device ? device->backBuffer() : nullptr;
  if (!buffer) return false;
  // The texture is released with this object like one of its own, so it takes its own reference to
  // the device's buffer.
  buffer->addRef();
  texture = buffer;
  mode = IMAGE_RT;
  if (!initTexture()) {
    del();
    return false;
  }
  type = hwType;
  size = hwSize;
  setPartial();
  if (!createViews()) {
    del();
    return false;
  }
  if (type == R8G8B8A8) {
    // A linear buffer after the format step-down: drawing goes through its sRGB views.
    if (!rtvAlt) {
      // Without the second view, toggleSRGB would put a null pointer into rtv.
      del();
      return false;
    }
    if (!view) std::swap(view, viewAlt);
    toggleSRGB();
  }
  return true;
}

// Clears the whole target whatever the viewport. Both create and the pool hold the display lock
// around this call.
void RenderTarget::clearView(const Vec4 &c) {
  Platform::GpuDevice *device = Device();
  if (!device || !rtv) return;
  Flt color[4] = {c.x, c.y, c.z, c.w};
  device->clearRenderTarget(rtv, color);
}

// With a full view the target is cleared directly and the bindings stay untouched. Otherwise it is
// bound with the view rectangle for D.clearCol, and without restore it remains bound afterwards.
void RenderTarget::clearColor(const Vec4 &c, Bool restore) {
  if (D.viewAsked.full) {
    clearView(c);
    return;
  }
  RendererTargets previous = Renderer.bound();
  Renderer.set(this, nullptr, nullptr, nullptr, nullptr, true);
  D.clearCol(c);
  if (restore) Renderer.set(previous);
}

void RenderTarget::swapSRGB() { std::swap(rtv, rtvAlt); }
void RenderTarget::swapSRGBShader() { std::swap(view, viewAlt); }
// Swaps both view pairs and the type together, so the type keeps describing the views in front; a
// second call undoes the first.
void RenderTarget::toggleSRGB() {
  swapSRGB();
  swapSRGBShader();
  type = ImageTypeToggleSRGB(type);
}

// RenderTargetPtr ---------------------------------------------------------------------------------
void RenderTargetPtr::release() {
  if (!target_) return;
  // The last handle gives up the contents, but the entry stays in the pool. The callers overwrite
  // target_ themselves.
  if (--target_->useCount == 0) target_->discard();
}

RenderTargetPtr &RenderTargetPtr::clear() {
  release();
  target_ = nullptr;
  index_ = -1;
  return *this;
}

// Unlike clear, this lowers the count without discarding, even when it reaches 0.
RenderTargetPtr &RenderTargetPtr::drop() {
  if (target_) --target_->useCount;
  target_ = nullptr;
  index_ = -1;
  return *this;
}

RenderTargetPtr &RenderTargetPtr::operator=(const RenderTargetPtr &other) {
  if (this == &other) return *this;
  if (other.target_) ++other.target_->useCount;
  release();
  target_ = other.target_;
  index_ = other.index_;
  return *this;
}

RenderTargetPtr &RenderTargetPtr::operator=(RenderTarget *target) {
  // Counting up before releasing matters when target is already held: a count of 1 goes to 2 and
  // back, where the other order would reach 0 and discard the contents.
  if (target) ++target->useCount;
  release();
  target_ = target;
  index_ = -1;
  return *this;
}

// Gives back the current target first, so that one may be taken again. Then it takes an idle entry
// with the same key or inserts a new one.
RenderTargetPtr &RenderTargetPtr::get(Int w, Int h, Byte samples, Byte kind) {
  clear();
  if (kind >= RT_KIND_NUM) PoolFailed(w, h, kind, samples);
  ImageType resolved = RenderTargetKindTypes[samples > 1 ? 1 : 0][kind];
  if (resolved == None) PoolFailed(w, h, kind, samples);
  ImageType key = ImageTypeExcludeSRGB(resolved);
  Bool wantSRGB = ImageTypeIsSRGB(resolved);
  Byte s = samples ? samples : 1;

  Int at = -1;
  Int hint = index_;
  Bool found;
  if (hint >= 0 && hint < RenderTargetPool.count() && CompareKey(RenderTargetPool[hint], w, h, key, s) == 0) {
    at = hint;
    found = true;
  } else {
    found = FindKey(w, h, key, s, at);
  }
  RenderTarget *take = nullptr;
  Int takeIndex = -1;
  if (found) {
    if (RenderTargetPool[at].useCount == 0) {
      take = &RenderTargetPool[at];
      takeIndex = at;
    } else {
      // Equal entries are neighbours, so looking both ways covers them all: with equal keys at 4,
      // 5 and 6 and a busy 5, it tries 4 and then 6.
      for (Int i = at - 1; i >= 0 && !take && CompareKey(RenderTargetPool[i], w, h, key, s) == 0; --i)
        if (RenderTargetPool[i].useCount == 0) take = &RenderTargetPool[i], takeIndex = i;
      for (Int i = at + 1; i < RenderTargetPool.count() && !take && CompareKey(RenderTargetPool[i], w, h, key, s) == 0;
           ++i)
        if (RenderTargetPool[i].useCount == 0) take = &RenderTargetPool[i], takeIndex = i;
    }
  }
  if (!take) {
    // After a miss this is the sorted place; after a hit with all entries busy it is next to its
    // equals. Either way the order holds.
    RenderTarget &t = RenderTargetPool.insertNew(at);
    ImageMode mode = HasDepth(key) ? IMAGE_DS : IMAGE_RT;
    // New entries start with the linear type; the toggle further down switches them to sRGB when
    // the kind asks for it.
    if (!t.Image::create(w, h, 1, key, mode, 1, s) || !t.createViews()) {
      RenderTargetPool.remove(at, true);
      PoolFailed(w, h, kind, samples);
    }
    if (t.rtv) {
      SyncLocker locker(Display::lock());
      t.clearView(Vec4(0, 0, 0, 0));
    }
    Time.skipFrames(1);
    take = &t;
    takeIndex = at;
  }
  // An earlier user may have left the entry in the other form, so this applies to reused targets
  // as well as new ones.
  if (ImageTypeIsSRGB(take->type) != wantSRGB && take->hasSecondView()) take->toggleSRGB();
  ++take->useCount;
  target_ = take;
  index_ = takeIndex;
  // Old contents are given up here, so a caller must draw or clear before reading.
  take->discard();
  return *this;
}

RenderTargetPtr &RenderTargetPtr::getDepth(Int w, Int h, Byte samples, Bool mayShare) {
  clear();
  if (mayShare) {
    // Sharing needs the same size and sample count, and the main depth is tried first. The shared
    // target keeps its contents, as only its use count changes.
    for (RenderTarget *t : {RendererMainDepth(), Renderer.boundDepth})
      if (t && t->hwSize.x == w && t->hwSize.y == h && t->samples == (samples ? samples : 1)) {
        *this = t;
        return *this;
      }
  }
  return get(w, h, samples, RT_DS);
}

void RenderTargetPoolDropIdle() {
  // Going from the end keeps the indices still to be visited valid after a removal.
  for (Int i = RenderTargetPool.count() - 1; i >= 0; --i)
    if (RenderTargetPool[i].useCount <= 0) RenderTargetPool.remove(i, true);
}

// Frees the entries whatever their use count, so handles must have let go of them before this.
void RenderTargetPoolDel() { RenderTargetPool.freeAll(); }

// The screen fade's and the palette's pictures ----------------------------------------------------
namespace {
// The pictures the fade holds: the one showing and, while a capture replaces it, the new one.
RenderTargetPtr FadePictures[2];

// Null when both pictures are held; FadeDrop has to free one before another capture can succeed.
RenderTargetPtr *FreeFadeSlot() {
  for (RenderTargetPtr &p : FadePictures)
    if (!p) return &p;
  return nullptr;
}
}  // namespace

Image *FadeCapture() {
  RenderTarget *back = RendererBackBuffer();
  RenderTargetPtr *slot = FreeFadeSlot();
  if (!back || !back->is() || !slot) return nullptr;
  slot->get(back->hwSize.x, back->hwSize.y, 1, RT_SRGBA);
  back->drawCopy(**slot, true, nullptr, nullptr);
  return slot->target();
}

Image *FadeRender() {
  RenderTarget *back = RendererBackBuffer();
  RenderTargetPtr *slot = FreeFadeSlot();
  if (!back || !back->is() || !slot || !CurrentState || !CurrentState->draw) return nullptr;
  RenderTargetPtr depth;
  slot->get(back->hwSize.x, back->hwSize.y, 1, RT_SRGBA);
  // A depth target of its own, not a shared one, so drawing the state leaves the main depth alone.
  depth.getDepth(back->hwSize.x, back->hwSize.y, 1, false);
  RendererTargets previous = Renderer.bound();
  Renderer.set(slot->target(), nullptr, nullptr, nullptr, depth.target(), false);
  CurrentState->draw();
  D.fadeDrawTarget();
  Renderer.set(previous);
  return slot->target();
}

// A picture that neither slot holds changes nothing, and null only matches slots that are already
// empty.
void FadeDrop(Image *picture) {
  for (RenderTargetPtr &p : FadePictures)
    if (p.target() == picture) p.clear();
}

void PaletteCopy(const Image &source, Image &dest) {
  // Copying only reads the source; its lock count is bookkeeping.
  const_cast<Image &>(source).copy(dest, -1, -1, -1, R8G8B8A8_SRGB, IMAGE_SOFT, 1, FILTER_DEFAULT, 0);
}
}  // namespace Ko
