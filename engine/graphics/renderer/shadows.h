#pragma once
// Where the shadow maps of a light go in the atlas and how they are laid out: cascade cells,
// the cascade split distances, the reduced map of a light small on screen, and the blur passes
// of the screen-space shadow factor.
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class Shader;
struct Frustum;

// The atlas cell (2 wide, 3 tall) of a directional cascade.
Int ShadowCascadeCell(Int cascade);
// The texture offset of a cell's centre in the atlas.
Vec2 ShadowCellOffset(Int cell);
// The far distance of each of n cascades in world units, for a view range, the camera's near
// distance, the shadow range and the split exponents a and b; returns n (1..6).
Int ShadowSteps(Flt viewRange, Flt nearDist, Flt shadowRange, Int n, Flt a, Flt b, Flt out[6]);
// The frame's cascade distances into "ShdStep"; returns the cascade count.
Int SetShadowSteps(Bool forward);
// The border a point or linear light's cube faces leave on each side of a cell of s texels, for
// its rectangle on a screen of that size; 0 for a full-screen light, half - 1 for a tiny one.
Int ShadowBorder(const Rect &lightRect, const Vec2 &screenSize, Int s, Flt scale = 1);
// The field of view of a face map of f texels: slightly above 90 degrees, so faces overlap.
Flt ShadowFaceFov(Int faceSize);
// The blur passes of a shadow factor at the softness (0..5), in order; returns their count.
Int ShadowBlurTechniques(Int softness, Bool directional, Shader *out[2]);

// The orthographic map camera of a cascade: it looks along the light from behind the slice, its
// axes turned to the smallest rectangle around the slice's corners, the bounds on whole texels.
struct ShadowCascadeView {
  MatrixM camera;  // z along the light; pos at the centre of the map's near side
  Vec2 half;       // half extents of the map
  Flt depth = 0;   // from the camera to the slice's far end
};
// The slice's 8 corners, the light's direction, the cell's texels and how far in front of the
// slice casters are taken. Stable: a square as wide as the slice's longest diagonal, its centre
// on whole texels, so the map keeps its size and texel grid while the camera turns.
ShadowCascadeView ShadowCascadeFit(const VecD corners[8], const Vec &lightDir, Int cellTexels, Flt casterReach,
                                   Bool stable = false);
// The same around any points of a slice (at least one).
ShadowCascadeView ShadowCascadeFit(const VecD *points, Int count, const Vec &lightDir, Int cellTexels,
                                   Flt casterReach, Bool stable);
// The slice's part above the ground height: its corners above it and the points where its edges
// cross it; all 8 corners when none or every corner lies below. Returns the point count (<= 20).
Int ShadowSliceAboveGround(const VecD corners[8], Dbl groundHeight, VecD out[20]);
// The fraction of a perspective view volume's range from which all of it lies below the ground
// height: the largest fraction at which one of its side edges comes down through it (0 for an
// edge starting at or below it, 1 for one that does not descend).
Flt ShadowGroundFraction(const Frustum &view, Dbl groundHeight);

// The corners of the part of a perspective view volume between two fractions of its range.
void ShadowCascadeSlice(const Frustum &view, Flt from, Flt to, VecD out[8]);
// The map cameras of a directional light's cascades over the camera's view volume, each with
// its atlas cell; returns the cascade count (0 when the view has no perspective).
Int ShadowDirectionalViews(const Vec &lightDir, Bool forward, ShadowCascadeView views[6], Int cells[6]);

// Where the shadow maps of the light drawn last lie: "ShdMatrix" takes a view-space point into
// the light's space (world axes about the origin: the camera for a directional light, the light
// itself for a point or linear one), "ShdMatrix4[i]" that into the atlas as (place x, place y,
// reversed depth, w) for cascade or cube face i.
struct ShadowMatrixSet {
  VecD origin;
  Matrix4 atlas[6];
  Int count = 0;
  Bool point = false;
};
extern ShadowMatrixSet ShadowMatrices;
// The atlas matrix of a map camera with its projection drawn into a viewport of the atlas,
// relative to the origin; depthAdd moves every point that much nearer in reversed depth.
Matrix4 ShadowAtlasMatrix(const MatrixM &camera, const Matrix4 &projection, const RectI &viewport,
                          const VecI2 &atlasSize, const VecD &origin, Flt depthAdd);
// An orthographic and a perspective projection with reversed depth, as the views make them.
Matrix4 ShadowOrthoProjection(const Vec2 &half, Flt range);
Matrix4 ShadowPerspectiveProjection(Flt fov, Flt from, Flt range);
// "ShdMatrix" for the current camera and every "ShdMatrix4" of the light drawn last.
void SetShadowMatrices();

struct Light;
// One map view with stage 8 into its atlas cell: the casters the callback queues are drawn
// depth-only from the map camera; the view, camera and frustum come back afterwards.
void ShadowMapRender(Int cell, const ShadowCascadeView &view);
// Clears the atlas and renders a directional light's cascades; returns their count. The cloud
// shadow is absent until the clouds draw one through `ShadowCloudHook`.
Int ShadowDirectional(const Light &light);
// Renders the clouds' shadow of a cascade into its cell of the cloud-shadow atlas; returns
// whether the shadow is strong enough to apply. Empty: no cloud shadow.
inline Bool (*ShadowCloudHook)(Int cell, const ShadowCascadeView &view) = nullptr;
// Clears the atlas and renders a point or linear light's six cube faces, each into its cell
// less the border its screen size leaves; faces that miss the camera's view are skipped while
// the camera is outside the light's reach. Returns the faces drawn.
Int ShadowPoint(const Light &light);

// The screen-space shadow factor of a shadowing light into the renderer's `shadowFactor`, over
// the light's rectangle in each view, then softened by the display's softness; "ImgX" is left
// on it. False when the light has no shadow maps to read.
Bool ShadowFactor(const Light &light);
// Blurs `shadowFactor` with the passes of the softness (0 none, 1..4 one, 5 "ShdBlurX" then
// "ShdBlurY"); returns the passes drawn.
Int ShadowBlur(const Light &light, Int softness);
}  // namespace Ko
