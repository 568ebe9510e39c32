/*
 * Draws a bound mesh once per shell, sending each height to the shader as a fraction of 48. create
 * takes the image reference and the shader slots, which del gives back. Slots may be null, so each
 * use checks first.
 */
#include "engine/graphics/renderer/fur.h"

#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
FurClass Fur;

void FurClass::create() {
  if (!D.created()) return;
  Image *found = Images.acquire(u"Img/fur.img", nullptr, true);
  if (found) {
    if (image) Images.releaseRef(image);
    image = found;
  }
  FurStep = GetShaderParam("FurStep");
  FurCol = ShaderImages.getOrCreate(String8("FurCol"));
  FurLight = ShaderImages.getOrCreate(String8("FurLight"));
  if (image) FurCol->image = image;
}

void FurClass::del() {
  if (FurCol && FurCol->image == image) FurCol->image = nullptr;
  if (image) Images.releaseRef(image);
  image = nullptr;
  FurStep = nullptr;
  FurCol = FurLight = nullptr;
}

void FurClass::bindLight() {
  if (FurLight) FurLight->image = Renderer.lightBuffer1.target();
}

// Repeats the loop in draw, so the two must change together. At x = 0.125 the step is 4 and
// heights 4 to 44 give 11 shells; at 0.5 or more, or at 0 and below, 47.
Int FurClass::Shells(Flt x) {
  Flt step = x > 0 && 0.5f / x > 1 ? 0.5f / x : 1;
  Int n = 0;
  for (Flt a = step; a <= 47.5f; a += step) ++n;
  return n;
}

void FurClass::draw(Shader &technique, Flt x, Int indexCount) {
  Flt step = x > 0 && 0.5f / x > 1 ? 0.5f / x : 1;
  Platform::GpuDevice *d = Display::device;
  for (Flt a = step; a <= 47.5f; a += step) {
    if (FurStep) FurStep->set(Vec2(a / 48, a / 48 + 1));
    technique.begin();
    if (d) d->drawIndexed(indexCount, 0, 0);
  }
}
}  // namespace Ko
