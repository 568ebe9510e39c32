/*
 * Draws two picture effects through one shader file that is looked up on demand. Both draw methods
 * go through the same load step, which fills a shared cache of shaders and parameters and
 * afterwards returns at once. Each draw sets its parameters before running its shader, and does
 * nothing without a display device. The release function empties the cache, so the next draw looks
 * everything up again.
 */
#include "engine/graphics/renderer/effects_2d.h"

#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/math/shader_matrix.h"

namespace Ko {
namespace {
// Looked up at the first draw and kept while the display lives.
struct Effects2DShaders {
  ShaderFile *file = nullptr;
  Shader *colTrans = nullptr, *ripple = nullptr;
  ShaderParam *colTransMatrix = nullptr, *rppl = nullptr;

  // The file pointer doubles as the loaded flag, so a failed acquire is tried again at the next
  // draw.
  Bool load() {
    if (file) return true;
    file = ShaderFiles.acquire(u"Effects 2D");
    if (!file) return false;
    colTrans = file->get("ColTrans");
    ripple = file->get("Ripple");
    colTransMatrix = GetShaderParam("ColTransMatrix");
    rppl = GetShaderParam("Rppl");
    return true;
  }
} Effects;
}  // namespace

void Effects2DRelease() { Effects = Effects2DShaders(); }

RippleFx::RippleFx() : step(Flt(Time.appTime())) {}

void RippleFx::draw(Image &image, const Rect &rect) const {
  if (!Display::device || !Effects.load()) return;
  Effects.rppl->set(this);
  Effects.ripple->draw(&image, &rect);
}

ColTransFx::ColTransFx() {
  constexpr Flt third = 0.33333334f;
  matrix.x = matrix.y = matrix.z = Vec(third, third, third);
  matrix.pos = Vec();
}

void ColTransFx::draw(Flt strength) const {
  // The negated comparison also turns away a NaN strength, which "strength <= 0" would let
  // through.
  if (!(strength > 0) || !Display::device) return;
  RenderTargetPtr copy = Renderer.frameCopy();
  if (!copy || !Effects.load()) return;
  Effects.colTransMatrix->set(GpuMatrix(matrix));
  if (MainShaders.Step) MainShaders.Step->set(strength);
  Effects.colTrans->draw(copy.target(), nullptr);
  Batcher.image(nullptr);
}
}  // namespace Ko
