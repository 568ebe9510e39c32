#pragma once
// Fur: a bound mesh drawn again and again as growing shells, reading the shared fur image.
#include "engine/core/types.h"

namespace Ko {
class Image;
class Shader;
struct ShaderImage;
struct ShaderParam;

struct FurClass {
  Image *image = nullptr;  // "Img/fur.img", held while the display lives; may be missing
  ShaderParam *FurStep = nullptr;
  ShaderImage *FurCol = nullptr, *FurLight = nullptr;

  // With the display: the image (a missing one is no error) and the slots.
  void create();
  void del();
  // The renderer's light buffer into "FurLight".
  void bindLight();
  // Shells of the bound mesh at density x: step 0.5 / x when that is above 1, else 1, drawn
  // while the shell height stays within 47.5 of 48.
  void draw(Shader &technique, Flt x, Int indexCount);
  // How many shells a density draws.
  static Int Shells(Flt x);
};
extern FurClass Fur;
}  // namespace Ko
