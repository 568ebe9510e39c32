#pragma once
// What the streamed world reads of the graphics layers above it: the graphics content of an area
// (its mesh group, terrain images and materials, water bodies, decals and the levels of its mesh
// overlays) as handles that those layers read, write, draw and free, and the renderer's state,
// frustums, queues and display values that the world's draw passes use. The graphics layers fill
// the hooks; until then a hook is null, the world keeps the bytes of the content it cannot read
// and writes them back unchanged, and nothing is drawn.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/render_link.h"
#include "engine/math/solids.h"
#include "engine/math/vec_int.h"

namespace Ko {
class File;
class Image;
struct Mesh;
struct MeshRender;
// A group of mesh parts with boxes, as an area's static mesh.
struct MeshGroup;
struct Decal;
struct Water;
// A view volume of the renderer.
struct Frustum;

// The graphics content of an area.
struct AreaGraphicsLink {
  _Cache *materials = nullptr;     // the "Material" cache
  _Cache *environments = nullptr;  // the "Environment" cache

  // Mesh groups ("MSHG" or one "MESH" when read, "MSHG" when written). load replaces the group's
  // parts, loadAppend adds the parts of the stored group after them and grows the box.
  MeshGroup *(*newMeshGroup)() = nullptr;
  void (*deleteMeshGroup)(MeshGroup *group) = nullptr;
  Bool (*loadMeshGroup)(MeshGroup &group, File &f, const Char *folder) = nullptr;
  Bool (*loadAppendMeshGroup)(MeshGroup &group, File &f, const Char *folder) = nullptr;
  Bool (*saveMeshGroup)(const MeshGroup &group, File &f, const Char *folder) = nullptr;
  Int (*meshGroupParts)(const MeshGroup &group) = nullptr;
  Box (*meshGroupBox)(const MeshGroup &group) = nullptr;
  Box (*meshGroupPartBox)(const MeshGroup &group, Int part) = nullptr;
  // Queues the part for the solid stages with the current view, or for the shadow map.
  void (*drawMeshGroupPart)(const MeshGroup &group, Int part, Bool shadow) = nullptr;

  // "IMG" images; create8 makes a software image of one 8-bit channel.
  Image *(*newImage)() = nullptr;
  void (*deleteImage)(Image *image) = nullptr;
  Bool (*loadImage)(Image &image, File &f) = nullptr;
  Bool (*saveImage)(const Image &image, File &f) = nullptr;
  Bool (*imageIs)(const Image &image) = nullptr;  // has pixels
  Bool (*createImage8)(Image &image, Int width, Int height) = nullptr;
  VecI2 (*imageSize)(const Image &image) = nullptr;
  // 0 outside the image.
  Int (*imagePixel)(const Image &image, Int x, Int y) = nullptr;
  void (*setImagePixel)(Image &image, Int x, Int y, Int value) = nullptr;

  // Elements of the "Material" cache: whether texture 0 or 1 is present.
  Bool (*materialTexture)(const void *material, Int index) = nullptr;

  // Decals and water bodies in their own stored forms, names relative to the folder.
  Decal *(*newDecal)() = nullptr;
  void (*deleteDecal)(Decal *decal) = nullptr;
  Bool (*loadDecal)(Decal &decal, File &f, const Char *folder) = nullptr;
  Bool (*saveDecal)(const Decal &decal, File &f, const Char *folder) = nullptr;
  void (*drawDecal)(const Decal &decal, Flt alpha) = nullptr;

  Water *(*newWater)() = nullptr;
  void (*deleteWater)(Water *water) = nullptr;
  Bool (*loadWater)(Water &water, File &f, const Char *folder) = nullptr;
  Bool (*saveWater)(const Water &water, File &f, const Char *folder) = nullptr;
  void (*drawWater)(const Water &water) = nullptr;

  // One level of a mesh overlay: its vertices and indices, freed with its GPU buffers.
  MeshRender *(*newMeshRender)() = nullptr;
  void (*deleteMeshRender)(MeshRender *render) = nullptr;
  Bool (*loadMeshRender)(MeshRender &render, File &f) = nullptr;
  Bool (*saveMeshRender)(const MeshRender &render, File &f) = nullptr;

  // The technique of the "Overlay" shader file for the two numbers (a missing one ends the
  // program there).
  void *(*overlayTechnique)(Int a, Int b) = nullptr;
  // Sets the 64 bytes of parameters, binds the material, turns depth writing and culling on,
  // binds the default depth buffer, begins the technique, binds the level's buffers and draws
  // its indices.
  void (*drawOverlay)(void *technique, const void *material, const Byte (&params)[64], const MeshRender &level) =
      nullptr;

  // Every content hook that an area file's chunk needs to be read.
  Bool meshGroups() const {
    return newMeshGroup && deleteMeshGroup && loadMeshGroup && loadAppendMeshGroup && saveMeshGroup && meshGroupParts;
  }
  Bool images() const { return newImage && deleteImage && loadImage && saveImage && imageIs; }
  Bool decals() const { return newDecal && deleteDecal && loadDecal && saveDecal; }
  Bool waters() const { return newWater && deleteWater && loadWater && saveWater; }
  Bool meshRenders() const { return newMeshRender && deleteMeshRender && loadMeshRender && saveMeshRender; }
};
inline AreaGraphicsLink AreaGraphicsServices;

// Render stages the world's draw reads.
enum RENDER_STAGE : Int {
  RS_OVERLAY = 3,
  RS_OUTLINE = 4,
  RS_BLEND = 7,
  RS_SHADOW = 8,
  RS_WATER = 11,
  RS_PALETTE = 12,
  RS_PALETTE1 = 13,
  RS_PREPARE = 14,
};

// Kinds of things in the renderer's blend queue.
enum RENDER_QUEUED : Byte {
  RQ_OBJECT = 5,
  RQ_AREA_DATA = 6,
};

// The renderer's state, frustums and queues and the display's grass values, as the world's draw
// passes use them. The camera position and the far distance of the current view are the active
// view's (render_link.h).
struct WorldDrawLink {
  Int (*stage)() = nullptr;        // the stage being rendered (RENDER_STAGE)
  Bool (*defaultPass)() = nullptr;  // set except while the solid stage runs its clipped pass
  Int (*viewKind)() = nullptr;
  Byte (*waterMode)() = nullptr;
  // The renderer's water record: its flag, and its index through the argument.
  Bool (*waterRecord)(Int &index) = nullptr;

  // The renderer's current frustum, and frustums of the world's own.
  const Frustum *(*currentFrustum)() = nullptr;
  Frustum *(*newFrustum)() = nullptr;
  void (*deleteFrustum)(Frustum *frustum) = nullptr;
  // From the current view with the far distance.
  void (*frustumFromView)(Frustum &frustum, Flt far) = nullptr;
  // False when the box is outside; inside tells whether it lies wholly within.
  Bool (*boxTest)(const Frustum &frustum, const Box &box, Bool &inside) = nullptr;
  Bool (*ballTest)(const Frustum &frustum, const Ball &ball) = nullptr;
  Bool (*boxMatrixTest)(const Frustum &frustum, const Box &box, const Matrix &matrix) = nullptr;
  // The area cells of that size the frustum touches, inside the clip rectangle.
  void (*intersectingAreas)(const Frustum &frustum, Memc<VecI2> &cells, Flt areaSize, Int option,
                            const RectI &clip) = nullptr;

  // Queues the thing for the stage of the RENDER_MASK bit; the blend queue sorts by the distance
  // of the position to the camera.
  void (*queue)(UInt maskBit, Drawable &thing, Byte kind, const Vec &pos) = nullptr;
  void (*queuedDrawState)(Int value) = nullptr;
  void (*setVariation)(Int index) = nullptr;
  // Queues the mesh with the matrix for the solid stages or for the shadow map.
  void (*drawMesh)(const Mesh &mesh, const Matrix &matrix, Bool shadow) = nullptr;
  // The level-selection metric of a point: its squared camera distance scaled by the level factor.
  Flt (*lodMetric)(const Vec &pos) = nullptr;
  // The shared wave and wind phases advance by the frame time.
  void (*advanceAnimationPhases)(Flt dt) = nullptr;

  Flt (*grassRange)() = nullptr;    // not below 0
  Flt (*grassDensity)() = nullptr;  // 0..1
  Bool (*grassShadow)() = nullptr;
};
inline WorldDrawLink WorldDrawServices;
}  // namespace Ko
