#pragma once
// Painted faces: a head and shoulders put together from parts (face shape, skin, eyes, brows,
// nose, mouth, hair, beard, wrinkles, clothes) chosen by gender, age class and variant and, within
// those, by a seed. The portrait images of generated people ("portrait.<m|f><age>.v<variant>.<n>"),
// the named characters' pictures ("chr.<name>", "portrait.<name>") and the faces of the figures'
// heads are drawn with it.
#include <cstdint>
#include <string>

#include "tools/kocontent/images.h"

namespace Ko::Tool {
struct PortraitLook {
  bool male = true;
  int age = 2;      // 1 young, 2 grown, 3 old
  int variant = 1;  // the looks' family: skin and hair colours
  std::uint32_t seed = 0;
  bool medallion = false;  // a character's small picture: the face close up in a round frame
  int skin = -1;           // of the palette's six skins; -1: drawn from the variant and the seed
  int ground = -1;         // the ground's hue, of 18, and the ring's metal; -1: drawn from the seed
};

// The look of a portrait image key; false for a key that is none.
bool PortraitLookOf(const std::string &key, PortraitLook &out);
// The portrait, w x h, head and shoulders on a ground of its own.
Canvas DrawPortrait(const PortraitLook &look, int w, int h);
// The palette's skin colour i (of six), gamma-encoded.
void PortraitSkin(int i, float rgb[3]);
// The face alone, filling the canvas, for the texture of a head.
Canvas DrawFace(const PortraitLook &look, int size);
}  // namespace Ko::Tool
