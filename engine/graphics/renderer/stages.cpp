// The deferred light apply and the sequence after the solid stage, resolves, the palette
// stages, the blend stage's light, the volumetric light and the debug display.
#include "engine/graphics/renderer/stages.h"

#include "engine/graphics/display.h"
#include "engine/graphics/image_type.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/fur.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/graphics/shader_main.h"
#include "engine/math/render_link.h"

namespace Ko {
namespace {
// About 0.00049. Ambient light whose strongest channel does not exceed this counts as none, so the
// apply can use a technique without the ambient term.
constexpr Flt kWeakest = 1.0f / 2048;

VolLightShaders VolumetricShaders;
// Null until ShowBuffer() first has a depth buffer to show. StagesRelease() empties it with the
// other cached pointers, so the next use looks it up again.
Shader *DrawDepthTechnique = nullptr;
ShaderParam *VolMaxParam = nullptr;

// The range test comes first because hwType indexes the table; a type outside it counts as having
// no depth.
Bool HasDepthFormat(const RenderTarget &t) { return t.hwType < IMAGE_TYPE_NUM && ImageTypes[t.hwType].d > 0; }
Bool HasAlpha(const RenderTarget &t) { return t.hwType < IMAGE_TYPE_NUM && ImageTypes[t.hwType].a > 0; }

// The colour's pool kind, so a replacement keeps its precision and alpha.
Byte ColourKind(const RenderTarget &t) { return RenderTargetKindOf(t.type); }

// A null slot is skipped, so callers need not check whether the shaders have it. A null image
// empties the slot.
void SetImage(ShaderImage *slot, Image *image) {
  if (slot) slot->image = image;
}
}  // namespace

// Deferred apply ---------------------------------------------------------------------------------
Int ApplyLightVariant(Bool glowAlpha, const Vec &ambient, Bool environment, Bool occlusion) {
  // The strongest channel decides, so a colour with a single lit channel still counts. Ambient (0,
  // 0.2, 0) with glow and occlusion but no environment gives 1 + 2 + 8 = 11.
  Flt a = Max(ambient.x, Max(ambient.y, ambient.z));
  return (glowAlpha ? 1 : 0) | (a > kWeakest ? 2 : 0) | (environment ? 4 : 0) | (occlusion ? 8 : 0);
}

Shader *ApplyLights() {
  RendererClass &R = Renderer;
  if (!R.colour) return nullptr;
  // A frame without lights still applies the ambient light.
  if (!R.lightBuffer1) BindLightBuffer();
  if (!R.lightBuffer1) return nullptr;
  Shader *used = nullptr;
  // Holds the old colour target while R.colour takes a new one below; the technique reads the
  // material from it until the draws are done.
  RenderTargetPtr material = R.colour;
  // The ambient light is added here only when the light buffer did not start with it.
  Bool bufferHasAmbient = R.lightBuffer1.target() == R.lightBuffer.target() && (!R.ambientOcclusion || D.ambientAllLight);
  // Black drops the 2 bit, so ambient already in the buffer is not counted twice. With occlusion
  // on and ambientAllLight off the buffer has none, and the ambient is added here, where the
  // occlusion can darken it alone.
  Int v = ApplyLightVariant(R.glow && HasAlpha(*material), bufferHasAmbient ? Vec(0, 0, 0) : D.ambientColor,
                            R.environmentMap != nullptr, R.ambientOcclusion ? true : false);
  SetImage(MainShaders.Img1, R.lightBuffer1.target());
  SetImage(MainShaders.Img2, R.environmentMap);
  SetImage(MainShaders.ImgX, R.ambientOcclusion.target());
  // A target cannot be read and written in the same draw, so the lit colour goes into a new one
  // with the size, samples and kind of the old.
  R.colour.get(material->w(), material->h(), material->samples, ColourKind(*material));

  // The sky pass paints the pixels no geometry covers.
  Bool geometryOnly = !D.viewActive.ortho() && R.debugShow != 8;
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY);
  D.alpha(0);
  // In an orthographic view, or with debug value 8, the depth test is off and the apply covers the
  // pixels without geometry too.
  if (geometryOnly) {
    D.depth(true);
    D.depthWrite(false);
    D.depthFunc(2);
  } else {
    D.depth(false);
  }
  // The technique's digits run from the variant's highest bit: occlusion, environment, ambient, glow.
  Int b0 = (v >> 3) & 1, b1 = (v >> 2) & 1, b2 = (v >> 1) & 1, b3 = v & 1;
  if (material->samples <= 1) {
    SetImage(MainShaders.Img, material.target());
    // For v = 11 the digits are 1, 0, 1, 1, which picks ApplyLight[0][1][0][1][1].
    Shader *t = used = MainShaders.ApplyLight[0][b0][b1][b2][b3];
    if (t) R.eachView([t] { t->draw(nullptr); });
  } else {
    SetImage(MainShaders.ImgMS, material.target());
    SetImage(MainShaders.ImgMS1, R.lightBuffer.target());
    Shader *edges = MainShaders.ApplyLight[2][b0][b1][b2][b3];
    Shader *inner = MainShaders.ApplyLight[1][b0][b1][b2][b3];
    used = edges;
    // With a stencil in the depth format the pixels are split between two draws, the inner
    // technique under value 0 and the edge technique under value 1. Without it, or without the
    // inner technique, the edge technique alone draws and no stencil is set.
    Bool stencil = R.depth && ImageTypes[R.depth->hwType].s > 0;
    if (stencil && inner) {
      D.stencil(3, 0);
      R.eachView([inner] { inner->draw(nullptr); });
      D.stencil(3, 1);
    }
    if (edges) R.eachView([edges] { edges->draw(nullptr); });
    D.stencil(0);
  }
  D.depth(true);
  D.depthWrite(true);
  D.depthFunc(5);
  // Img and Img1 would otherwise go on pointing at targets this function may give up before it
  // returns.
  SetImage(MainShaders.Img, nullptr);
  SetImage(MainShaders.Img1, nullptr);
  SetImage(MainShaders.Img2, nullptr);

  Bool keep = R.furDrawn || R.debugShow == 5 || R.debugShow == 6;
  // When the two buffers differ, the light in lightBuffer is added onto lightBuffer1 before
  // lightBuffer is released. Without this, the later readers of lightBuffer1 would miss that part
  // of the light.
  if (R.lightBuffer.target() != R.lightBuffer1.target() && keep) {
    R.set(R.lightBuffer1.target(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(3);
    R.lightBuffer->drawCopyMs(*R.lightBuffer1, false, true);
  }
  R.lightBuffer.clear();
  // Fur reads the lights in the blend stage, and the debug display shows them.
  if (!keep) R.lightBuffer1.clear();
  return used;
}

void GatherVolumetric(const Light &light, Bool shadowed) {
  RendererClass &R = Renderer;
  if (!LightVolumetric(light)) return;
  VolumetricShaders.load();
  // A directional light's shadow map is still in the atlas, with its cascades' matrices.
  Int cascades = shadowed && light.kind == LIGHT_DIR ? Min(Max(Int(ShadowMatrices.count), 1), 6) : 0;
  // The first index is the cascade count less one, the second whether the shadow map is read. A
  // shadowed light with 4 matrices takes VolDir[3][1]; one without a shadow map takes its count
  // from ShadowCascades(false) and second index 0.
  Shader *t = light.kind == LIGHT_DIR ? VolumetricShaders.VolDir[(cascades ? cascades : ShadowCascades(false)) - 1]
                                                                [cascades ? 1 : 0]
              : light.kind == LIGHT_POINT ? VolumetricShaders.VolPoint
              : light.kind == LIGHT_LINEAR ? VolumetricShaders.VolLinear
                                           : nullptr;
  // A light kind without a technique leaves before the target is made, so it cannot cause an empty
  // volumetric pass later in the frame.
  if (!t) return;
  // Noted before the target exists: clearing again for a later light would wipe what the earlier
  // ones added.
  Bool made = !R.volumetric;
  if (made) {
    VecI2 s = VolumetricSize();
    R.volumetric.get(s.x, s.y, 1, RT_RGBA_H);
  }
  R.set(R.volumetric.target(), nullptr, nullptr, nullptr, nullptr, true);
  if (made) D.clearCol(Vec4(0, 0, 0, 0));
  D.alpha(3);
  D.depth(false);
  SetImage(MainShaders.Depth, R.depth1.target());
  // SetLightShaderParams() takes no argument and works from CurrentLight, so the copy has to come
  // before the views are drawn.
  CurrentLight = light;
  R.eachView([t, cascades] {
    SetLightShaderParams();
    if (cascades) SetShadowMatrices();
    t->draw(nullptr);
  });
  D.depth(true);
}

void AfterLights() {
  RendererClass &R = Renderer;
  // The order matters. ApplyLights() reads the occlusion image and the light buffers that the two
  // calls before it leave in Renderer, and it replaces R.colour, so the ambient draws must bind
  // the colour again after it.
  OcclusionPass();
  DrawLights();  // gathering each light's volumetric light while its shadow map stands
  ApplyLights();
  // Opaque additions the deferred lights must not reach, onto the lit colour.
  // They are surfaces drawn in the solid stage again: equal depths pass, nothing is written.
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  D.alpha(3);
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(7);
  R.setStage(2);
  // Sorted once, drawn in each view and emptied only after the last one, because all views draw
  // from the same lists.
  SortAmbientLists();
  R.eachView([&R] {
    DrawAmbientLists();
    R.callback();
  });
  ClearAmbientLists();
  D.depthWrite(true);
  D.depthFunc(5);
  D.alpha(0);
}

// Resolves --------------------------------------------------------------------------------------
void ResolveDepth() {
  RendererClass &R = Renderer;
  if (!R.depth || R.depth->samples <= 1 || !R.depthIsReadable() || !MainShaders.ResolveDepth) return;
  // depth1 may be the very target depth is. The resolve needs a separate single-sample one, or it
  // would write the depth it is reading.
  if (!R.depth1 || R.depth1.target() == R.depth.target()) R.depth1.getDepth(R.depth->w(), R.depth->h(), 1, false);
  SetImage(MainShaders.DepthMS, R.depth.target());
  // No colour target is bound; the depth the shader puts out is the whole result.
  R.set(nullptr, nullptr, nullptr, nullptr, R.depth1.target(), true);
  D.depthFunc(8);
  D.depthLock(true);
  R.eachView([] { MainShaders.ResolveDepth->draw(nullptr); });
  D.depthUnlock();
  D.depthFunc(5);
  SetImage(MainShaders.Depth, R.depth1.target());
}

void ResolveColour(Bool toOutputSize) {
  RendererClass &R = Renderer;
  if (!R.colour || R.colour->samples <= 1) return;
  VecI2 s(R.colour->w(), R.colour->h());
  // Only the width is compared. A 3840x2160 colour with a 1920x1080 output resolves to 1920x1080;
  // with an output as wide or wider it keeps its own size.
  if (toOutputSize && R.output && R.output->w() < s.x) s = VecI2(R.output->w(), R.output->h());
  RenderTargetPtr single;
  single.get(s.x, s.y, 1, ColourKind(*R.colour));
  R.colour->drawCopyMs(*single, false, true);
  // From here on the frame's colour is the single-sample target, and this function is done with
  // the multisampled one.
  R.colour = single;
}

// Stage passes ----------------------------------------------------------------------------------
void PaletteStage(Int index) {
  RendererClass &R = Renderer;
  // Whatever is not zero means palette 1, which keeps the lookup to entries 0 and 1.
  index = index ? 1 : 0;
  Image *palette = D.paletteRef[index];
  RenderTarget *depth = R.depth1 ? R.depth1.target() : R.depth.target();
  if (D.paletteOn && palette && R.colour && MainShaders.PaletteDraw) {
    Sky.setFracMulAdd();
    RenderTargetPtr intensity;
    // The sample count follows the depth and not the colour, because targets bound together must
    // have the same number of samples.
    intensity.get(R.colour->w(), R.colour->h(), depth ? depth->samples : 1, RT_RGBA);
    R.set(intensity.target(), nullptr, nullptr, nullptr, depth, true, DEPTH_READ_ONLY);
    D.clearCol(Vec4(0, 0, 0, 0));
    D.stencil(0, 4);
    // Objects add onto a target cleared to zero, so overlapping ones sum their intensity before
    // the palette turns it into a colour.
    D.alpha(3);
    D.depth(true);
    D.depthWrite(false);
    R.setStage(12 + index);
    D.clipPlane(true);
    R.eachView([&R, index] {
      R.callback();
      if (index)
        DrawPalette1Objects();
      else
        DrawPaletteObjects();
    });
    D.clipPlane(false);
    D.depthWrite(true);
    D.stencil(0);
    // The second pass swaps roles: the intensity becomes the input and the frame's colour the
    // target, with no depth bound.
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(2);
    SetImage(MainShaders.Img1, palette);
    R.eachView([&intensity] { MainShaders.PaletteDraw->draw(intensity.target(), nullptr); });
    SetImage(MainShaders.Img1, nullptr);
  }
  // Outside the test on purpose: objects queued while the palette is off would otherwise pile up
  // from frame to frame.
  ClearObjectList(index ? RENDER_PALETTE1 : RENDER_PALETTE);
}

void BlendPrepare() {
  RendererClass &R = Renderer;
  Sky.setFracMulAdd();
  // Only the first light is looked at, so a directional light has to lead the list to reach the
  // blended objects. The variant is its cascade count, or 0 without a shadow.
  if (Lights.count() && Lights[0].kind == LIGHT_DIR) {
    CurrentLight = Lights[0];
    R.blendLightVariant = Lights[0].shadow ? ShadowCascades(R.typeActive == 1) : 0;
  } else {
    // Blended objects without a directional light are lit by the ambient light alone.
    Light none;
    none.kind = LIGHT_DIR;
    // A black light pointing straight down: the shaders still get a valid direction, and the light
    // adds nothing.
    none.dir.dir = Vec(0, -1, 0);
    none.dir.color = Vec(0, 0, 0);
    none.dir.vol = 0;
    none.dir.volExponent = 1;
    none.dir.volSteam = 0.5f;
    CurrentLight = none;
    R.blendLightVariant = 0;
  }
  SetLightShaderParams();

  if (R.furDrawn) {
    if (R.ambientOcclusion) {
      R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
      SetImage(MainShaders.ImgX, R.ambientOcclusion.target());
      if (!D.ambientAllLight && MainShaders.DrawXC[0][0]) {
        D.alpha(3);
        MainShaders.Color[0]->set(Vec4(D.ambientColor, 0));
        MainShaders.Color[1]->set(Vec4(0, 0, 0, 0));
        R.eachView([] { MainShaders.DrawXC[0][0]->draw(nullptr); });
      } else if (MainShaders.DrawX) {
        D.alpha(4);
        R.eachView([] { MainShaders.DrawX->draw(nullptr); });
      }
    }
    Fur.bindLight();
  }
  R.ambientOcclusion.clear();
}

// Volumetric light --------------------------------------------------------------------------------
void ApplyVolumetric() {
  RendererClass &R = Renderer;
  if (!R.volumetric || !R.colour) return;
  VolumetricShaders.load();
  Shader *t = VolumetricShaders.Volumetric[D.volumetricAdd ? 1 : 0];
  if (t) {
    // A multisampled colour wider than the output is brought down first, so the blend runs on
    // fewer pixels. ResolveColour() leaves a single-sample colour as it is.
    if (R.output && R.output->w() < R.colour->w()) ResolveColour(true);
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    if (!VolMaxParam) VolMaxParam = FindShaderParam("VolMax");
    Flt m = D.volumetricMax;
    if (VolMaxParam) VolMaxParam->set(Vec(m, m, m));
    const RenderTarget &v = *R.volumetric;
    // Texel size, then size: a 480x270 buffer gives (1/480, 1/270, 480, 270).
    if (MainShaders.ImgSize) MainShaders.ImgSize->set(Vec4(1.0f / v.w(), 1.0f / v.h(), Flt(v.w()), Flt(v.h())));
    D.alpha(D.volumetricAdd ? 3 : 2);
    R.eachView([&R, t] { t->draw(R.volumetric.target(), nullptr); });
  }
  // Released even when no technique was found. GatherVolumetric() takes an existing target as
  // already cleared, so one left over would carry this frame's light into the next.
  R.volumetric.clear();
}

// Debug display -------------------------------------------------------------------------------------
Bool ShowBuffer(RenderTarget *target, Int flags) {
  RendererClass &R = Renderer;
  // The output cannot be its own source, so asking to show it counts as nothing shown.
  if (!target || !R.output || target == R.output.target()) return false;
  R.set(R.output.target(), nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(0);
  D.depth(false);
  if (HasDepthFormat(*target)) {
    if (!target->view) return false;
    if (!DrawDepthTechnique && MainShaders.main) DrawDepthTechnique = MainShaders.main->find("DrawDepth");
    if (!DrawDepthTechnique) return false;
    SetImage(MainShaders.Depth, target);
    DrawDepthTechnique->draw(nullptr);
    // Later passes read the scene's depth through this slot, so it goes back to depth1.
    SetImage(MainShaders.Depth, R.depth1.target());
    return true;
  }
  // A linear buffer shown in an sRGB output keeps its stored values.
  Bool gamma = !ImageTypeIsSRGB(target->hwType) && ImageTypeIsSRGB(R.output->hwType);
  if (flags & 1) {
    // The first colour scales and the second is added, so a component of -1 shows as 0, 0 as 0.5
    // and 1 as 1. Alpha is scaled by 0 and raised by 1, which makes it opaque.
    MainShaders.Color[0]->set(Vec4(0.5f, 0.5f, 0.5f, 0));
    MainShaders.Color[1]->set(Vec4(0.5f, 0.5f, 0.5f, 1));
    Shader *t = gamma ? MainShaders.DrawCG : MainShaders.DrawC;
    if (!t) return false;
    t->draw(target, nullptr);
  } else {
    Shader *t = gamma ? MainShaders.DrawG : MainShaders.Draw;
    if (!t) return false;
    t->draw(target, nullptr);
  }
  return true;
}

void DebugDisplay(Int what) {
  RendererClass &R = Renderer;
  switch (what) {
    case 1: ShowBuffer(R.depth1.target(), 0); break;
    case 2:
    case 8: ShowBuffer(R.colour.target(), 0); break;
    case 3: ShowBuffer(R.normal.target(), 1); break;
    case 4: ShowBuffer(R.velocity.target(), 1); break;
    case 5: ShowBuffer(R.lightBuffer1.target(), 0); break;
    case 6:
      // The light is shown first and the occlusion multiplied over it. If either buffer or the
      // technique is missing, the light is shown alone.
      if (R.lightBuffer1 && R.ambientOcclusion && ShowBuffer(R.lightBuffer1.target(), 0) && MainShaders.DrawX) {
        D.alpha(4);
        SetImage(MainShaders.ImgX, R.ambientOcclusion.target());
        MainShaders.DrawX->draw(nullptr);
      } else {
        ShowBuffer(R.lightBuffer1.target(), 0);
      }
      break;
    case 7: ShowBuffer(R.ambientOcclusion.target(), 0); break;
    case 9: ShowBuffer(R.reflection.target(), 0); break;
  }
  // Value 6 leaves its multiplying blend set, so blending is reset here for all cases.
  D.alpha(0);
}

// Release ---------------------------------------------------------------------------------------------
void StagesRelease() {
  // Empty sets in place of the old ones, so nothing keeps a pointer to a shader that is gone.
  VolumetricShaders = VolLightShaders();
  DrawDepthTechnique = nullptr;
  VolMaxParam = nullptr;
  OcclusionRelease();
  OutlineRelease();
}
}  // namespace Ko
