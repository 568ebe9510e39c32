#pragma once
// A material: how a surface is shaded. What the technique selection reads of it so far: the six
// images it binds, the 64-byte parameter block, the technique number and the alpha-test flag.
#include "engine/core/types.h"

namespace Ko {
class Image;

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

struct Material {
  // Sent unchanged as the shader parameter "Material": colour (0..3, linear), then factors.
  Flt params[16] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1.0f, 0.03f, 1.0f, 4.0f, 0.3f, 0.2f};
  Image *images[MATERIAL_IMAGES] = {};
  Byte technique = 0;       // 0..11
  Byte techniqueFlag2 = 0;  // alpha-tested: techniques 1, 3, 4, 9, 10 and 11

  // The technique and the flags it implies.
  void setTechnique(Byte value) {
    technique = value;
    techniqueFlag2 = value == 1 || value == 3 || value == 4 || value == 9 || value == 10 || value == 11;
  }
  Bool alphaTest() const { return techniqueFlag2 != 0; }
  Image *image(MaterialImage i) const { return images[i]; }
  // The float at a byte offset of the parameter block.
  Flt param(Int byteOffset) const { return params[byteOffset / 4]; }
};

// The material of parts without one, when the display asks for it.
extern Material MaterialDefault;
}  // namespace Ko
