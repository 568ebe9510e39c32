#pragma once
// The renderer's own passes between the stages of a frame: ambient occlusion, the deferred light
// apply, resolves, the palette stages, the blend stage's light, outlines, edge softening,
// anti-aliasing, the volumetric light and the debug display of intermediate buffers.
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class Shader;
class RenderTarget;

// Ambient occlusion -----------------------------------------------------------------------------
// Each side of the smaller of the colour and the output, scaled by (res + 1) / 256 rounded, at
// least 1.
VecI2 OcclusionSize(const VecI2 &colour, const VecI2 &output, Int res);
// "AO" + (mode - 1) + jitter + normal of the "Ambient Occlusion" file, fetched once; null for a
// mode out of 1..4.
Shader *OcclusionTechnique(Int mode, Bool jitter, Bool normal);
// Occlusion is on, the depth readable and the frame not drawn straight into the output.
Bool OcclusionPossible();
// Fills `ambientOcclusion` from the depth; false when it is not possible.
Bool OcclusionPass();
// Forward: the occlusion multiplied into the colour, at the point its option asks for (after
// the ambient pass when it darkens the ambient light alone, else after every light).
void OcclusionApplyForward(Bool afterAllLights);

// The deferred apply ---------------------------------------------------------------------------
// 1 glow into an alpha colour, 2 an ambient colour above 1/2048, 4 an environment image, 8
// occlusion.
Int ApplyLightVariant(Bool glowAlpha, const Vec &ambient, Bool environment, Bool occlusion);
// The colour lit by the light buffer into a new colour target; the old one is the material.
// Returns the technique that drew the single-sample or edge pixels.
Shader *ApplyLights();
// A light's scattering in the air added into `volumetric` (made at its reduced size and cleared
// by the first light that has some); a shadowed directional light marches through its shadow
// map, which the light's pass has just drawn.
struct Light;
void GatherVolumetric(const Light &light, Bool shadowed);
// Deferred after the solid stage: occlusion, lights and their volumetric light, the apply, then
// the ambient stage.
void AfterLights();

// Resolves: the multisampled depth into depth1, the colour into a single-sample target (of the
// output's size when asked and the output is narrower).
void ResolveDepth();
void ResolveColour(Bool toOutputSize = false);

// Stage passes ----------------------------------------------------------------------------------
// Palette stage 12 (index 0) or 13 (1): objects add intensity, mapped through the palette image
// onto the colour; the queued lists are emptied in any case.
void PaletteStage(Int index);
// The blend stage's light and the fur's occlusion, before the blended objects draw.
void BlendPrepare();

// The first outline draw of a view: the outline target is taken and bound once per frame.
void OutlineBegin();
// The outline composed onto the colour (mode 1 through an expanded copy, mode 2 directly).
void OutlineApply();
void EdgeSoften();
void AntiAlias();
void ApplyVolumetric();

// A buffer shown in the output in place of the frame; false when nothing was shown. Flags: 1
// a vector buffer (mapped by * 0.5 + 0.5).
Bool ShowBuffer(RenderTarget *target, Int flags);
// The buffer a debug value names (Renderer::debugShow).
void DebugDisplay(Int what);

// The techniques fetched on first use are forgotten with the display's shaders.
void StagesRelease();
void OcclusionRelease();
void OutlineRelease();
}  // namespace Ko
