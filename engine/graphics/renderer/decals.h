#pragma once
// Decals: a material projected onto whatever lies inside an oriented box (stains and markings on
// floors and walls), drawn in the overlay stage.
#include "engine/core/cache.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
class Shader;
struct Material;
struct ShaderParam;

struct Decal {
  Byte flags = 0;  // non-zero: drawn through stencil mode 6
  Vec4 color = Vec4(1, 1, 1, 1);
  Matrix matrix = Matrix(1.0f);  // axes: the box's half extents and orientation; pos its centre
  CacheRef<Material> materialRef;
  // By (camera inside the box) x (palette stage); null without a colour image.
  Shader *shaders[2][2] = {};

  Decal() = default;
  Decal(const Decal &src) { *this = src; }
  Decal &operator=(const Decal &src);

  Decal &material(Material *material);
  Material *material() const { return materialRef.get(); }
  void setShaders();
  // The box moves with its owner: transformed by m, then by n.
  Decal &matrixTransform(const Matrix &m, const Matrix &n);
  // The defaults: no material, flags 0, white, identity.
  void reset();

  void drawStatic(Flt alpha) const;

  Bool save(File &f) const;
  Bool load(File &f);
};

// The decal techniques of "Effects 3D" by (palette, 0 plain, 1 with a normal image, 2 the camera
// inside) and "DecalParams", fetched once.
struct DecalShaderSet {
  Shader *Decal[2][3] = {};
  ShaderParam *DecalParams = nullptr;
  Bool loaded = false;
  void load();
  void del() { *this = DecalShaderSet(); }
};
extern DecalShaderSet DecalShaders;

// The area hooks of decals.
void DecalsInstall();
}  // namespace Ko
