#pragma once
// Render targets: device images that passes bind as colour or depth targets and shaders read,
// and the process-wide pool of short-lived ones keyed by size, kind and sample count, taken
// through counted references. Pool work runs on the drawing thread under the display lock.
#include "engine/core/memb.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
class GpuView;
}

// What a pass asks the pool for; each kind resolves to the first of its candidate types the
// device can render to (and multisample, for more than one sample).
enum RenderTargetKind : Byte {
  RT_SRGBA,
  RT_SRGB,
  RT_SRGB_P,
  RT_SRGBA_H,
  RT_SRGB_H,
  RT_SRGBA_F,
  RT_SRGB_F,
  RT_RGBA,
  RT_RGB,
  RT_RGB_P,
  RT_RGBA_H,
  RT_RGB_H,
  RT_RGBA_F,
  RT_RGB_F,
  RT_RGBA_S,
  RT_F32,
  RT_F16,
  RT_ONE,
  RT_ONE_S,
  RT_TWO,
  RT_TWO_S,
  RT_DS,
  RT_KIND_NUM,
};
// "SRGBA" .. "DS"; "?" out of range.
const Char *RenderTargetKindName(Int kind);
// The resolved tables: [0] single sample, [1] multisampled; None for a kind no candidate fits.
extern ImageType RenderTargetKindTypes[2][RT_KIND_NUM];
// Builds both tables from the device support of the image types (once the device's
// capabilities are known); without a device every kind resolves to None.
void RenderTargetKindsResolve();
// The colour kind for a precision index (0 8-bit, 1 10-bit, 2 16-bit, 3 and above wider) with
// or without alpha, and for an image type.
RenderTargetKind RenderTargetKindFor(Int precision, Bool alpha);
RenderTargetKind RenderTargetKindOf(ImageType type);

class RenderTarget : public Image {
 public:
  Int useCount = 0;  // RenderTargetPtr references
  Platform::GpuView *viewAlt = nullptr;  // the shader view's sRGB/linear twin
  Platform::GpuView *rtv = nullptr, *rtvAlt = nullptr;
  Platform::GpuView *dsv = nullptr, *dsvReadOnly = nullptr;

  RenderTarget() = default;
  RenderTarget(const RenderTarget &) = delete;
  RenderTarget &operator=(const RenderTarget &) = delete;
  ~RenderTarget() { releaseViews(); }

  // A target outside the pool: one level, the views, its colour cleared to 0; the next frame's
  // time is not counted.
  Bool create(const VecI2 &size, ImageType type, ImageMode mode, Byte samples = 1);
  // Wraps the swap chain's buffer. A linear buffer renders through its sRGB twin views.
  Bool createFromSwapChain();
  Bool createViews();
  void releaseViews();
  RenderTarget &del();

  // The colour over the display's asked view: the device clear when that covers the target,
  // else a quad drawn with this target bound alone (the previous targets back with `restore`).
  void clearColor(const Vec4 &color, Bool restore);
  void clearView(const Vec4 &color);
  // The device keeps what a target held (it has no discard), which nothing relies on.
  void discard() {}
  void swapSRGB();
  void swapSRGBShader();
  void toggleSRGB();
  Bool depthReadable() const { return dsv && view; }
  Bool hasSecondView() const { return rtvAlt != nullptr; }
};

// A counted reference to a target (pooled or not). The pool index is only where the next
// search starts.
class RenderTargetPtr {
 public:
  RenderTargetPtr() = default;
  RenderTargetPtr(const RenderTargetPtr &other) { *this = other; }
  ~RenderTargetPtr() { clear(); }
  RenderTargetPtr &operator=(const RenderTargetPtr &other);
  RenderTargetPtr &operator=(RenderTarget *target);

  // Releases the reference, then takes a free pooled target of that size, kind and sample
  // count, making one when none is free; fatal when that fails.
  RenderTargetPtr &get(Int width, Int height, Byte samples, Byte kind);
  // The renderer's main or bound depth target when sharing is allowed and it has that size and
  // sample count, else a pooled "DS" target.
  RenderTargetPtr &getDepth(Int width, Int height, Byte samples, Bool mayShare);
  // Releases the reference and empties the pointer.
  RenderTargetPtr &clear();
  // Lowers the count and empties the pointer; the target's contents are left alone.
  RenderTargetPtr &drop();

  RenderTarget *target() const { return target_; }
  RenderTarget *operator->() const { return target_; }
  RenderTarget &operator*() const { return *target_; }
  explicit operator bool() const { return target_ != nullptr; }
  Int poolIndex() const { return index_; }

 private:
  void release();
  RenderTarget *target_ = nullptr;
  Int index_ = -1;
};

// The pool, sorted by width, height, type and sample count; element addresses stay put.
extern Memx<RenderTarget> RenderTargetPool;
// Deletes the pooled targets nothing references (after a density or sample-count change).
void RenderTargetPoolDropIdle();
// Deletes every pooled target (with the display).
void RenderTargetPoolDel();

// The screen fade's pictures in the pool: the back buffer copied into a fresh target, the active
// State drawn into one (null: no picture, so no fade shows), and a picture given back.
Image *FadeCapture();
Image *FadeRender();
void FadeDrop(Image *picture);
// A palette image into the display's software copy (R8G8B8A8_SRGB, one level).
void PaletteCopy(const Image &source, Image &dest);
}  // namespace Ko
