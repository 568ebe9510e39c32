#pragma once
// Drawing for a head-mounted display through a replaceable interface. The base interface is
// inactive and owns no images, so without another one the rest of the engine sees virtual
// reality off; the dummy interface stands in for a headset with fixed values.
#include "engine/core/types.h"
#include "engine/graphics/render_target.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class VirtualRealityApi {
 public:
  virtual ~VirtualRealityApi() = default;
  virtual Bool init() { return false; }
  virtual void shut() {}
  virtual Bool active() const { return false; }
  // The head pose; the base answers the holder's `headMatrix`.
  virtual Matrix matrixCur() const;
  virtual void hook1() {}
  virtual void hook2() {}
  virtual void hook3() {}
  virtual void update() {}  // once per frame, from the input update
  virtual void draw() {}    // before the mirror is drawn
  virtual void delImages() {}
  virtual Bool createGuiImage(const VecI2 &) { return false; }
  virtual Bool createRenderImage() { return false; }
  virtual RenderTarget *getRender() { return nullptr; }
  virtual RenderTarget *getGui() { return nullptr; }
};

class VirtualRealityDummyApi : public VirtualRealityApi {
 public:
  Bool on = false;
  RenderTarget render, gui;

  ~VirtualRealityDummyApi() override { delImages(); }
  Bool init() override;
  void shut() override;
  Bool active() const override { return on; }
  Matrix matrixCur() const override { return Matrix(1.0f); }
  void delImages() override;
  Bool createGuiImage(const VecI2 &size) override;
  Bool createRenderImage() override;
  RenderTarget *getRender() override { return render.texture ? &render : nullptr; }
  RenderTarget *getGui() override { return gui.texture ? &gui : nullptr; }
};

class VirtualRealityClass {
 public:
  Bool showGui = true;  // the mirror on the monitor also shows the GUI image
  Char8 name[64] = {};
  Flt eyeDistance = 0.064f;
  Flt refreshRate = 60;
  Flt guiSize = 1;  // height of the GUI view; half of it is the GUI's half height in the VR view
  Vec2 fov = Vec2(1.2217305f, 1.2217305f);
  VecI2 renderSize;
  VecI2 guiImageSize = VecI2(1024, 1024);
  Flt eyeParams[5] = {};
  Flt factors[2] = {1, 1};
  Matrix headMatrix = Matrix(1.0f), matrices[2] = {Matrix(1.0f), Matrix(1.0f)};
  ULong adapterLuid = 0;
  RenderTarget guiDepthTarget;
  RenderTargetPtr eyeImagePtr, guiImagePtr;  // the interface's images for the current frame
  VirtualRealityApi *api;

  VirtualRealityClass();
  VirtualRealityClass(const VirtualRealityClass &) = delete;
  VirtualRealityClass &operator=(const VirtualRealityClass &) = delete;

  Bool active() const { return api->active(); }
  // From the display's creation: the render image, then the GUI image; a failure falls back to
  // the base interface and gives false.
  Bool create();
  Bool createGui();
  void del();
  // Back to the base interface (the current one shut first).
  void reset();
  void update() { api->update(); }
  RenderTarget *eyeImage(Int eye);
  RenderTarget *guiImage();
  // The headset's picture and the GUI on the monitor, after the frame's GUI.
  void drawMirror();
  // Makes an interface current (null: the base one); the caller keeps it alive.
  void setApi(VirtualRealityApi *api);
  VirtualRealityApi &base();
};
extern VirtualRealityClass VirtualReality;
// The per-eye horizontal projection offsets of the eye views.
extern Flt VirtualRealityEyeOffset[2];

// Fills the frame's and the screen's hooks with the holder.
void VirtualRealityInstall();
}  // namespace Ko
