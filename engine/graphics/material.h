#pragma once
// A material: how a surface is shaded. Sixteen parameters, up to six images, a technique number,
// back-face culling and an optional user shader and user type named against two enum files; the
// values the shaders take are derived once per change, so binding is a few pointer stores. Kept
// in the "Material" cache, read from "MTRL" files.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"

namespace Ko {
class File;
class Image;
class Shader;

// Indexes of `Material::images`, bound to the main shader images of these names.
enum MaterialImage : Byte {
  MATERIAL_COL,
  MATERIAL_NRM,
  MATERIAL_DET,
  MATERIAL_MAC,
  MATERIAL_RFL,
  MATERIAL_LUM,
  MATERIAL_IMAGES,
};

// The head of a chain of queued draws of one technique and material during a frame; the mesh
// drawing writes it and the renderer empties it.
struct MeshDrawBucket {
  Shader *technique = nullptr;
  Int next = -1;
  Int materialNode = -1;

  void clear() { *this = MeshDrawBucket(); }
  Bool empty() const { return technique == nullptr; }
};

struct Material {
  // Sent unchanged as the shader parameter "Material": colour (0..3, linear), then factors.
  Flt params[16] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1.0f, 0.03f, 1.0f, 4.0f, 0.3f, 0.2f};
  // Counted references into the "Image" cache (a pointer the cache does not hold is not counted).
  Image *images[MATERIAL_IMAGES] = {};
  Int userShader = 0, userType = 0;  // enum indexes; -1 when the name is not in the enum
  String8 userShaderName, userTypeName;
  Byte cull = 1;             // 1: back faces culled
  Byte technique = 0;        // 0..11
  Byte techniqueFlag1 = 1;   // 0 only for techniques 5 to 8
  Byte techniqueFlag2 = 0;   // alpha-tested: techniques 1, 3, 4, 9, 10 and 11
  Color blendColor;          // r, g, b 0; alpha from parameter 9
  Flt multiParams[19] = {};  // "MultiMaterial0".."3" when blended with three others
  MeshDrawBucket solidBucket, shadowBucket;

  Material();
  Material(const Material &src);
  Material &operator=(const Material &src);
  ~Material();

  // Removes the multi-material entries naming it, empties the user names, releases the images.
  Material &del();
  // Recomputes the derived values (and forgets that it is bound).
  void update();

  // The "Material" cache's load: a failure leaves a copy of the default material.
  Bool load(const String &path);
  // The version and body after the magic; image names are tried in folder first.
  Bool load(File &f, const Char *folder);

  // The default materials and the user enums, at renderer start-up.
  static void loadEnums();
  static void freeAll();
  // Not while it is queued for drawing.
  static Bool canRemove(Material &material);

  // Bindings for drawing; each is free when the material is bound already.
  void setBase() const;
  void setColor() const;
  void set() const;
  // As set, but a blended material with a technique that is neither 1 nor 3..11 is never
  // remembered and gets a transparent blend factor.
  void setAlphaRule() const;
  // As set without the blend factor; forgets multi-material 0.
  void setMultiAware() const;
  // setColor, only for alpha-tested techniques.
  void setColorAlphaTested() const;
  void setMulti(Int i) const;

  Bool needTangents() const;
  Bool isTechnique1or3to11() const { return technique == 1 || (technique >= 3 && technique <= 11); }
  Bool isTechnique5to11() const { return technique >= 5 && technique <= 11; }
  Bool isTechnique6to11() const { return technique >= 6 && technique <= 11; }
  Bool isTechnique3or7or10() const { return technique == 3 || technique == 7 || technique == 10; }
  Bool isTechnique4or8or11() const { return technique == 4 || technique == 8 || technique == 11; }

  // The technique and the flags it implies.
  void setTechnique(Byte value) {
    technique = value;
    techniqueFlag2 = value == 1 || value == 3 || value == 4 || value == 9 || value == 10 || value == 11;
    techniqueFlag1 = value < 5 || value > 11 || techniqueFlag2;
  }
  Bool alphaTest() const { return techniqueFlag2 != 0; }
  Image *image(MaterialImage i) const { return images[i]; }
  // Takes a counted reference on the image and releases the slot's former one.
  void setImage(MaterialImage i, Image *image);
  // The float at a byte offset of the parameter block.
  Flt param(Int byteOffset) const { return params[byteOffset / 4]; }
};

// The material of parts without one, and its double-sided twin.
extern Material MaterialDefault;
extern Material MaterialDefaultNoCull;
// The materials last bound singly and as multi-material 0..3; they own nothing.
extern const Material *MaterialLast;
extern const Material *MultiMaterialLast[4];
// Forgets every binding (other drawing may have overwritten the slots).
void MaterialClear();

// The user shader and user type enums; null before loadEnums or when a file is missing.
class Enum;
extern Enum *MaterialUserShaders;
extern Enum *MaterialUserTypes;

// Four blended materials: the key of their shared draw chain.
struct MultiMaterialKey {
  const Material *m[4] = {};
};
struct MultiMaterialsMap : ThreadSafeMap<MultiMaterialKey, MeshDrawBucket> {
  MultiMaterialsMap();
  static Int compareKey(const MultiMaterialKey &a, const MultiMaterialKey &b);
  static void copyKey(MultiMaterialKey &dest, const MultiMaterialKey &src);
  static Bool createElement(MeshDrawBucket &bucket, const MultiMaterialKey &key, void *user);
};
extern MultiMaterialsMap MultiMaterials;

// The "Material" cache.
extern Cache<Material> Materials;
template <> Cache<Material> &CacheOf<Material>();

// A name read from a file may name only assets below the folders the caches search: an absolute
// path, a drive prefix or a ".." component is refused (logged with the kind).
Bool AssetNameAllowed(const Char *name, const Char8 *kind);
}  // namespace Ko
