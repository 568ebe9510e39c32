// The post chain at the end of a frame: eye adaptation, bloom, motion blur and depth of field,
// each reading the frame's colour and writing a new target that becomes the colour; the last of
// them writes the output itself when the sizes allow, and a final copy (upscaled or dithered)
// does it otherwise.
#include "engine/graphics/renderer/post.h"

#include <cmath>
#include <utility>

#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image_type.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/vtx_ind.h"

namespace Ko {
// Turns the frame's finished colour into what the output shows. postProcess decides which effects
// can run, then hands each one the current colour to read and a target to write, and swaps the two
// so that the next effect reads the result. The effects bind their targets through the renderer,
// draw with Run or RunFull, and pass further inputs through shared shader slots, which have to be
// filled before the draw that reads them. Binding also sets the active view rectangle in the bound
// target's pixels, and much of the later arithmetic depends on it. The adapted luminance and the
// bloom targets outlive the frame, while the other intermediates are held for one pass or chain.
HdrShaders HdrFx;
MotionBlurShaders MotionBlurFx;
DofShaders DofFx;

namespace {
// A bloom scale up to this counts as zero, so the downsample and the blurs are skipped.
constexpr Flt kEps = 1.0f / 2048;

// Asks the hardware type, unlike HasAlpha, which asks the type the image was requested with.
Bool EightBit(const Image &t) { return ImageTypes[t.hwType].precision == 0; }
Bool HasAlpha(const Image &t) { return ImageTypes[t.type].a > 0; }
VecI2 SizeOf(const Image &t) { return VecI2(t.w(), t.h()); }
// Taken on each axis by itself: 1920x800 and 1280x1024 give 1280x800.
VecI2 Smaller(const Image &a, const Image &b) { return VecI2(Min(a.w(), b.w()), Min(a.h(), b.h())); }
Bool SmallerThan(const Image &a, const Image &b) { return a.w() < b.w() || a.h() < b.h(); }
Int Round(Flt v) { return Int(std::floor(v + 0.5f)); }

// Binds one colour without depth. With viewRect the draw covers the view's pixels, otherwise the
// whole target; either way D.viewActive.rect is then in pixels of t.
void Bind(RenderTarget &t, Bool viewRect) { Renderer.set(&t, nullptr, nullptr, nullptr, nullptr, viewRect); }
// Has to describe the image about to be read, not the target: the texel size comes first, then the
// size.
void SetImgSize(const Image &t) {
  if (MainShaders.ImgSize) MainShaders.ImgSize->set(Vec4(1.0f / t.w(), 1.0f / t.h(), Flt(t.w()), Flt(t.h())));
}
// One quad of the technique over what is bound, reading `image` in "Img".
void Run(Shader *technique, Image *image) {
  if (technique) technique->draw(image, nullptr);
}
// The same over the whole bound target, reading the image's part `tex`.
void RunFull(Shader *technique, Image *image, const Rect &tex) {
  if (!technique) return;
  Batcher.image(image);
  technique->draw(nullptr, tex);
}
void SetSlot(ShaderImage *slot, Image *image) {
  if (slot) slot->image = image;
}
Shader *Or(Shader *a, Shader *b) { return a ? a : b; }

// Single-sample colour for passes that read it.
void ResolvePostColour() {
  RenderTargetPtr &c = Renderer.colour;
  if (!c || c->samples <= 1) return;
  RenderTargetPtr single;
  single.get(c->w(), c->h(), 1, RenderTargetKindOf(c->type));
  c->drawCopyMs(*single, true, false);
  c = single;
}

// The view's part of the colour, in its texture coordinates.
Rect ViewUV(const Image &colour) {
  // The rectangle is in pixels of the last bound target, so the colour must have been bound with
  // the view first. A view from 480 to 1440 in a 1920 wide colour gives 0.25 to 0.75.
  const RectI &r = D.viewActive.rect;
  return Rect(Flt(r.min.x) / colour.w(), Flt(r.min.y) / colour.h(), Flt(r.max.x) / colour.w(),
              Flt(r.max.y) / colour.h());
}

Bool DitherApplies(const Image &destination) { return D.dither && EightBit(destination); }
}  // namespace

VecI2 BloomSize(const VecI2 &colour, Bool half) {
  // 1920x1080 becomes 480x270, or 960x540 with half; the Max keeps a tiny colour from giving an
  // empty target.
  Int shift = half ? 1 : 2;
  return VecI2(Max(1, colour.x >> shift), Max(1, colour.y >> shift));
}

// The resolution counts in 256ths, less one, and the 128 rounds: 1080 rows at 127 give 138368 /
// 256 = 540, and at 255 all 1080.
Int MotionBlurHeight(Int rows, Int resolution) { return Min(1080, Max(1, (rows * (resolution + 1) + 128) / 256)); }

Int EyeAdaptationLevels(const VecI2 &view, Int sides[16]) {
  // For a 1920x1080 view s is 270, top grows to 256, and the sides are 256, 64, 16, 4 and 1, so 5
  // is returned. Even an empty view yields the single side 1.
  Int s = Max(1, Min(view.x, view.y) / 4), top = 1;
  while (top * 4 <= s) top *= 4;
  Int n = 0;
  // Dividing 1 by 4 gives 0, which ends the loop after the 1x1 level.
  for (Int side = top; side >= 1 && n < 16; side /= 4) sides[n++] = side;
  return n;
}

// Uses the same switches as postProcess but leaves out whether depth is readable, so it can answer
// true for a frame in which motion blur or depth of field is then dropped.
Bool RendererClass::postNeedsColour() const {
  if (reflectionActive) return false;
  Bool eye = D.eyeAdapt && luminance[0].is() && luminance[1].is();
  Bool motion = D.motionMode && !D.viewActive.ortho();
  Bool dof = D.dofMode && D.dofIntensity > 1.0f / 1024;
  return eye || D.bloomActive() || motion || dof;
}

// The chain -----------------------------------------------------------------------------------------
void RendererClass::postProcess() {
  if (!colour || !output) return;
  // A frame drawn straight into the output has no colour of its own to read: it keeps what it drew.
  Bool own = !drawsIntoOutput();
  // Motion blur, depth of field and combining take depth as an input, so they are left out when it
  // cannot be read.
  Bool readable = depthIsReadable();
  Bool eye = own && D.eyeAdapt && luminance[0].is() && luminance[1].is();
  Bool bloomOn = own && (D.bloomActive() || glow);
  Bool motion = own && D.motionMode && !D.viewActive.ortho() && readable;
  Bool dof = own && D.dofMode && D.dofIntensity > 1.0f / 1024 && readable;
  Bool combining = combine && own && readable;
  // The effects sample the colour as an ordinary texture, so the samples are averaged once here,
  // before the first of them.
  if (eye || bloomOn || motion || dof || combining || reflectionActive) ResolvePostColour();

  Bool smaller = SmallerThan(*colour, *output);
  // The flags add up as 0 or 1, giving the position of the last effect. With bloom and depth of
  // field count is 2, and the second one writes the output directly.
  Int count = eye + bloomOn + motion + dof;
  // A smaller colour still needs upscaling and a reflection stays in its own colour. As done
  // starts counting at 1, a count of 0 matches no effect and they all write intermediates.
  if (smaller || reflectionActive) count = 0;

  // Puts D.viewActive.rect into the colour's pixels, which the clamp below divides by the colour's
  // size.
  Bind(*colour, true);
  if (!D.viewActive.full && MainShaders.ImgClamp) {
    const RectI &r = D.viewActive.rect;
    Flt w = Flt(colour->w()), h = Flt(colour->h());
    // Half a texel inside the view, so that linear filtering does not mix in texels from beyond
    // its edge: a view ending at pixel 960 of 1920 clamps at 959.5 / 1920.
    MainShaders.ImgClamp->set(
        Vec4((r.min.x + 0.5f) / w, (r.min.y + 0.5f) / h, (r.max.x - 0.5f) / w, (r.max.y - 0.5f) / h));
  }

  Int precision = D.colorPrecision;
  if (!reflectionActive) {
    Int limit = D.intermediatePrecision;
    // Dithering needs more than eight bits to work from, so intermediates may then go one
    // precision step up even where the setting says 0. The colour precision still bounds the
    // result.
    if (DitherApplies(*output) && !smaller) limit = Max(limit, 1);
    precision = Min(precision, limit);
  }

  Bool drew = false;
  Int done = 0;
  auto next = [&](auto &&effect) {
    RenderTargetPtr destination;
    if (++done == count) {
      destination = output;
      drew = true;
    } else {
      // Once an effect works at the smaller size on each axis, the ones after it have no more
      // pixels than the output can show.
      VecI2 s = Smaller(*output, *colour);
      destination.get(s.x, s.y, 1, RenderTargetKindFor(precision, HasAlpha(*colour)));
    }
    Bool ended = effect(*colour, *destination);
    // The result becomes the colour for the next effect, and the old source is let go when
    // destination leaves scope.
    std::swap(colour, destination);
    return ended;
  };
  D.alpha(0);
  if (eye) next([this](RenderTarget &s, RenderTarget &d) { eyeAdaptation(s, d); return false; });
  if (bloomOn) next([this](RenderTarget &s, RenderTarget &d) { bloom(s, d); return false; });
  // True means that a debug view was shown instead of the blur; going on would draw the frame over
  // it.
  if (motion && next([this](RenderTarget &s, RenderTarget &d) { return motionBlur(s, d); })) {
    colour.clear();
    return;
  }
  if (dof) next([this](RenderTarget &s, RenderTarget &d) { depthOfField(s, d); return false; });

  if (multisampleEdgeColour.w && colour->samples > 1) {
    Bind(*colour, true);
    D.alpha(1);
    D.stencil(3, 1);
    const VecB4 &c = multisampleEdgeColour;
    DrawColorRect(Vec4(c.x / 255.0f, c.y / 255.0f, c.z / 255.0f, c.w / 255.0f), nullptr);
    D.stencil(0);
    D.alpha(0);
  }
  // combineStep leaves the colour equal to the output, so the copy further down is skipped.
  if (combining) {
    combineStep();
    drew = true;
  }
  // The reflection's result stays in colour for its user, so it is neither copied nor cleared.
  if (reflectionActive) return;

  if (colour.target() != output.target()) {
    // With equal sizes the samples can be averaged straight into the output, which saves a target
    // and a draw.
    if (colour->samples > 1 && SizeOf(*colour) == SizeOf(*output)) {
      colour->drawCopyMs(*output, true, false);
    } else {
      ResolvePostColour();
      D.alpha(0);
      Bind(*output, true);
      Bool dither = DitherApplies(*output);
      if (SmallerThan(*colour, *output)) {
        Int f = D.upscaleFilter;
        if (f == 0) {
          // The point sampler for this draw only.
          SetSamplerPS(SamplerPoint, 2);
          Run(MainShaders.Draw, colour.target());
          // Slot 2 is shared by other draws, so the linear sampler goes back at once.
          SetSamplerPS(SamplerLinearClamp, 2);
        } else if (f == 1) {
          Run(MainShaders.Draw, colour.target());
        } else {
          // The cubic filters need the texel size of the image they enlarge.
          SetImgSize(*colour);
          Int d = dither;
          // Filters 3 and 4 fall back to the plain fast cubic when their own shader is absent; a
          // value above 6 takes the last one.
          Shader *s = f == 2   ? MainShaders.DrawTexCubicFast[d]
                      : f == 3 ? Or(MainShaders.DrawTexCubicFastF[d], MainShaders.DrawTexCubicFast[d])
                      : f == 4 ? Or(MainShaders.DrawTexCubicFastFRGB[d], MainShaders.DrawTexCubicFast[d])
                      : f == 5 ? MainShaders.DrawTexCubic[d]
                      : f == 6 ? MainShaders.DrawTexCubicF[d]
                               : MainShaders.DrawTexCubicFRGB[d];
          Run(s, colour.target());
        }
      } else if (dither && !(EightBit(*colour) && SizeOf(*colour) == SizeOf(*output))) {
        // Not used for an eight-bit colour of the output's size, which has no finer values to
        // spread.
        Run(MainShaders.Dither, colour.target());
      } else {
        // Eye adaptation leaves its own share in Step, so the plain copy sets it again.
        if (MainShaders.Step) MainShaders.Step->set(1.0f);
        Run(MainShaders.DrawA, colour.target());
      }
    }
    drew = true;
  }
  colour.clear();
  // Holds when the frame was drawn straight into the main colour target, so that no effect,
  // combining or copy has written it.
  if (!drew && output.target() == defaultColor) {
    Bind(*output, true);
    D.alpha(3);
    DrawColorRect(Vec4(0, 0, 0, 1), nullptr);
    D.alpha(0);
  }
}

// Eye adaptation ------------------------------------------------------------------------------------
void RendererClass::eyeAdaptation(RenderTarget &source, RenderTarget &destination) {
  HdrFx.load();
  Bind(source, true);  // the view in the source's pixels
  VecI2 view(D.viewActive.rect.w(), D.viewActive.rect.h());
  // An empty view would give no usable size, so the frame's own is taken.
  if (view.x <= 0 || view.y <= 0) view = Smaller(*output, source);
  Int sides[16];
  Int n = EyeAdaptationLevels(view, sides);
  Rect tex = ViewUV(source);
  RenderTargetPtr level, previous;
  for (Int i = 0; i < n; ++i) {
    level.get(sides[i], sides[i], 1, sides[i] == 1 ? RT_F32 : RT_F16);
    Bind(*level, false);
    // The first level reads just the view's part of the frame; the others read the whole level
    // before.
    if (i == 0)
      RunFull(HdrFx.HdrDS[0], &source, tex);
    else
      RunFull(HdrFx.HdrDS[1], previous.target(), Rect(0, 0, 1, 1));
    // The level just written becomes the input of the next round. There is at least one level, so
    // previous is set after the loop.
    std::swap(level, previous);
  }
  // The adapted luminance moves towards the measured one by the frame's share.
  Flt step = 1 - std::exp(-Flt(Time.step()) * 3);
  // A frame of 1/60 s gives 1 - exp(-0.05), about 0.049. The exponential keeps the speed of
  // adaptation independent of the frame rate.
  if (MainShaders.Step) MainShaders.Step->set(step);
  SetSlot(MainShaders.ImgXF, previous.target());
  SetSlot(MainShaders.ImgXF1, &luminance[luminanceCurrent]);
  // The two 1x1 targets change roles each time: last frame's value is in the slot already, and the
  // write goes to the other, as a target cannot be read while it is drawn into.
  luminanceCurrent ^= 1;
  RenderTarget &adapted = luminance[luminanceCurrent];
  adapted.discard();
  Bind(adapted, false);
  RunFull(HdrFx.HdrUpdate, previous.target(), Rect(0, 0, 1, 1));

  SetSlot(MainShaders.ImgX, &adapted);
  Bind(destination, true);
  Bool dither = D.dither && ImageTypes[source.hwType].precision > 0 && EightBit(destination);
  Run(HdrFx.Hdr[dither], &source);
}

// Bloom ---------------------------------------------------------------------------------------------
void RendererClass::bloom(RenderTarget &source, RenderTarget &destination) {
  // Both read and written through their other views: bloom adds in stored (gamma) values.
  Bool swap = source.hasSecondView() && destination.hasSecondView();
  // Both sides must be able to switch: with just one switched, stored and linear values would mix.
  if (swap) {
    source.swapSRGBShader();
    destination.swapSRGB();
  }
  Bind(source, true);
  VecI2 size = BloomSize(Smaller(*output, source), D.bloomHalf);
  RenderTargetPtr *targets = bloomTargets[D.bloomHalf ? 1 : 0];
  // Kept from frame to frame and replaced when the size changes; the half and quarter sizes have a
  // pair each.
  for (Int i = 0; i < 2; ++i)
    if (!targets[i] || SizeOf(*targets[i]) != size) targets[i].get(size.x, size.y, 1, RT_RGB);
  RenderTarget &a = *targets[0], &b = *targets[1];

  Flt scale = D.bloomScale;
  if (!glow && scale <= kEps) {
    a.clearView(Vec4(0, 0, 0, 0));
  } else {
    // True when the source is about twice the bloom size: 1080 rows against 540 pass (up to 1350),
    // against 270 they do not (up to 675).
    Bool q = source.h() <= 2.5f * size.y;
    Flt s;
    if (!glow) {
      s = q ? scale : scale / (swap ? 4 : 2);
    } else {
      // At quarter size d is 4, and 16 with the switched views, so a scale of 1 gives s = 1/16
      // with glow where it would be 1/4 without.
      Flt d = q ? 2 : 4;
      if (swap) d *= d;
      s = scale / d;
    }
    if (MainShaders.BloomParams) MainShaders.BloomParams->set(Vec4(D.bloomOriginal, s, -scale * D.bloomCut, 0));
    SetImgSize(source);
    Bool glowMode = D.bloomMode || D.bloomCut <= 0;
    Shader *ds = MainShaders.BloomDS[swap][glowMode][!D.viewActive.full][glow][q];
    Bind(a, true);
    Run(ds, &source);
    // Across into b and down back into a, so the blurs below find their input in a either way.
    if (D.bloomMaximum && MainShaders.MaxX && MainShaders.MaxY) {
      Bind(b, true);
      Run(MainShaders.MaxX, &a);
      Bind(a, true);
      Run(MainShaders.MaxY, &b);
    }
    Shader *x = D.bloomBlurQuality ? MainShaders.BlurX6 : MainShaders.BlurX4;
    Shader *y = D.bloomBlurQuality ? MainShaders.BlurY6 : MainShaders.BlurY4;
    // Each round ends in a, which is what the final draw reads, so zero rounds work too.
    for (Int i = 0; i < D.bloomBlurs; ++i) {
      Bind(b, true);
      Run(x, &a);
      Bind(a, true);
      Run(y, &b);
    }
  }
  // The branch that cleared the target did not set the parameters, and an earlier frame's would
  // still be there.
  if (MainShaders.BloomParams && !glow && scale <= kEps)
    MainShaders.BloomParams->set(Vec4(D.bloomOriginal, 0, 0, 0));
  SetSlot(MainShaders.Img1, &a);
  Bind(destination, true);
  Run(MainShaders.Bloom[DitherApplies(destination)][HasAlpha(source)], &source);
  if (swap) {
    // Undoes the switch from the start, since the source and destination are used outside bloom
    // with their usual views.
    source.swapSRGBShader();
    destination.swapSRGB();
    // The other views were bound: the next bind of either goes to the device again.
    forget(&source);
    forget(&destination);
  }
}

// Motion blur ---------------------------------------------------------------------------------------
Bool RendererClass::motionBlur(RenderTarget &source, RenderTarget &destination) {
  // The true goes back to postProcess as its sign to stop.
  auto show = [](Int what) {
    DebugDisplay(what);
    return true;
  };
  if (debugShow == 4) return show(4);
  MotionBlurFx.load();
  Bind(source, true);
  VecI2 base = Smaller(*output, source);
  Int h = MotionBlurHeight(base.y, D.motionRes);
  // Keeps the frame's proportions: 1920x1080 at a height of 540 gives 960.
  Int w = Max(1, Round(h * Flt(base.x) / base.y));
  // The blur's reach in pixels grows with the working height, so it covers the same part of the
  // picture at any resolution: 540 rows give r = 12 and p = 0.5.
  Flt r = h * 0.022222223f, p = r / 24;
  const RectI &v = D.viewActive.rect;
  Flt cx = (v.min.x + v.max.x) * 0.5f / source.w(), cy = (v.min.y + v.max.y) * 0.5f / source.h();
  Flt ux = D.extent.x * 45.000004f * p, uy = D.extent.y * 45.000004f * p;
  // Multiplying a coordinate by u and adding -c * u gives u * (coordinate - c), which is zero at
  // the view's centre.
  if (MotionBlurFx.MotionUVMulAdd) MotionBlurFx.MotionUVMulAdd->set(Vec4(ux, uy, -cx * ux, -cy * uy));
  Flt screenScale = 1;
  // These are divisors below, so an unset scale of 0 is taken as 1.
  Vec2 vs(D.viewScale.x ? D.viewScale.x : 1, D.viewScale.y ? D.viewScale.y : 1);
  if (MotionBlurFx.MotionVelScaleLimit)
    MotionBlurFx.MotionVelScaleLimit->set(Vec4(screenScale / vs.x * p, -(screenScale / vs.y) * p, 0.04444444f, p));
  if (MotionBlurFx.MotionPixelSize) MotionBlurFx.MotionPixelSize->set(Vec2(24.0f / w, 24.0f / h));

  Bool clamp = !D.viewActive.full;
  Rect tex = ViewUV(source);
  RenderTargetPtr converted, dilated, spare;
  converted.get(w, h, 1, RT_RGBA_S);
  Bind(*converted, false);
  SetSlot(MainShaders.Depth, depth.target());
  SetSlot(MainShaders.ImgXY, velocity.target());
  // Without a velocity target the second variant runs with the colour as its image, and the depth
  // slot set above.
  RunFull(MotionBlurFx.Convert[velocity ? 0 : 1][clamp], velocity ? velocity.target() : &source, tex);
  if (debugShow == 13) return show(13);

  Int rounded = Round(r);
  // Splits the reach between single steps and one combined pass. For r = 12 quality 1 makes 4
  // steps and leaves 8 to the combined pass, quality 3 makes 12 steps, and other values leave it
  // all to the combined pass.
  Int steps = D.motionQuality == 1 ? Round(r * 0.3f) : D.motionQuality == 3 ? rounded : 0;
  steps = Min(steps, rounded);
  dilated = converted;
  if (MotionBlurShaders::DilateEntry *e = MotionBlurFx.getDilate(rounded - steps, false)) {
    spare.get(w, h, 1, RT_RGBA_S);
    Bind(*spare, false);
    RunFull(e->x[0], dilated.target(), Rect(0, 0, 1, 1));
    // A new target instead of writing back: dilated still shares converted here, and converted is
    // read again for the directions.
    RenderTargetPtr out;
    out.get(w, h, 1, RT_RGBA_S);
    Bind(*out, false);
    RunFull(e->y[0], spare.target(), Rect(0, 0, 1, 1));
    dilated = out;
  }
  for (Int i = 0; i < steps; ++i) {
    RenderTargetPtr out;
    out.get(w, h, 1, RT_RGBA_S);
    Bind(*out, false);
    RunFull(MotionBlurFx.Dilate, dilated.target(), Rect(0, 0, 1, 1));
    dilated = out;
  }
  if (debugShow == 14) return show(14);

  // The directions are made from the undilated velocity here and the dilated one given as the
  // image.
  SetSlot(MainShaders.ImgXY, converted.target());
  RenderTargetPtr dirs;
  dirs.get(w, h, 1, RT_RGBA_S);
  Bind(*dirs, false);
  RunFull(MotionBlurFx.SetDirs[clamp], dilated.target(), Rect(0, 0, 1, 1));
  if (debugShow == 15) return show(15);

  SetSlot(MainShaders.Img1, dirs.target());
  Bind(destination, true);
  Run(MotionBlurFx.Blur[DitherApplies(destination)], &source);
  velocity.clear();
  return false;
}

// Depth of field ------------------------------------------------------------------------------------
void RendererClass::depthOfField(RenderTarget &source, RenderTarget &destination) {
  DofFx.load();
  Bind(source, true);
  VecI2 base = Smaller(*output, source), half(Max(1, base.x / 2), Max(1, base.y / 2));
  Byte kind = HasAlpha(source) ? RT_SRGBA_H : RT_SRGBA;
  RenderTargetPtr a, b;
  a.get(half.x, half.y, 1, kind);
  b.get(half.x, half.y, 1, kind);
  // The radius follows the height: 1080 rows give 5, 720 give 3.
  DofShaders::Blur *blur = DofFx.getBlur(Round(base.y * 0.0046296297f));
  // Keeps the divisions below away from zero.
  Flt range = Max(D.dofRange, 1.0f / 32768);
  // The last two turn a depth into (depth - focus) / range with one multiply and add: focus 10 and
  // range 5 give 0.2 and -2, so depth 20 becomes 2.
  if (DofFx.DofParams) DofFx.DofParams->set(Vec4(D.dofIntensity, D.dofFocus, 1 / range, -D.dofFocus / range));
  SetImgSize(source);
  SetSlot(MainShaders.Depth, depth.target());
  Bool q = source.h() <= 2.5f * half.y;
  Bind(*a, true);
  Run(DofFx.DofDS[!D.viewActive.full][D.dofQuality ? 1 : 0][q], &source);
  Bind(*b, true);
  // Across into b, then down into a, which ends up holding the blurred half-size picture.
  Run(blur->x, a.target());
  Bind(*a, true);
  Run(blur->y, b.target());
  SetSlot(MainShaders.Img1, a.target());
  Bind(destination, true);
  Run(DofFx.Dof[DitherApplies(destination)][!D.viewActive.full], &source);
}

// Combining over the output -------------------------------------------------------------------------
void RendererClass::combineStep() {
  // The edge-aware path needs the multisampled depth, its single-sample copy and the shader;
  // lacking one of them, the plain draw over the output does.
  Bool msDepth = depth && depth->samples > 1 && MainShaders.Combine[2] && depth1;
  if (!msDepth) {
    Bind(*output, true);
    D.alpha(1);
    Run(MainShaders.Combine[0], colour.target());
    D.alpha(0);
    colour = output;
    return;
  }
  Bool sameSize = SizeOf(*output) == SizeOf(*depth1);
  RenderTargetPtr into;
  if (sameSize)
    into = output;
  else
    into.get(colour->w(), colour->h(), 1, RenderTargetKindOf(output->type));
  // A single-sample target cannot be bound with the multisampled depth, whose stencil marks the
  // edges: every pixel takes the average of its samples, which off the edges is their one value.
  set(into.target(), nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(sameSize ? 1 : 10);
  SetSlot(MainShaders.Depth, depth1.target());
  SetImgSize(*colour);
  Run(MainShaders.Combine[2], colour.target());
  D.alpha(0);
  colour = into;
  if (colour.target() != output.target()) {
    Bind(*output, true);
    D.alpha(1);
    SetImgSize(*colour);
    // The result has the colour's size here, so this draw also scales it to the output.
    Run(D.upscaleFilter >= 2 ? MainShaders.DrawTexCubicFast[0] : MainShaders.Draw, colour.target());
    D.alpha(0);
    // Tells postProcess that the output already has the picture.
    colour = output;
  }
}

void PostRelease() {
  // Empty sets in place of the loaded ones, so the next load call in an effect starts afresh.
  HdrFx = HdrShaders();
  MotionBlurFx = MotionBlurShaders();
  DofFx = DofShaders();
}
}  // namespace Ko
