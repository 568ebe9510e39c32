#pragma once
// Coherent noise built from a 32-bit seed: 2D and 3D OpenSimplex noise (the 2014 algorithm) with a
// tileable 3D form and octave sums, and 1D gradient (Perlin) noise. The tables are made once by
// the constructor and only read afterwards, so one object may be sampled by several threads.
// Results are the same on every machine for the same seed.
#include "engine/math/vec_int.h"

namespace Ko {
class SimplexNoise {
 public:
  UShort perm[256];             // a permutation of 0..255
  UShort permGradIndex3D[256];  // (perm[i] mod 24) * 3: a gradient triple's offset

  explicit SimplexNoise(UInt seed);

  Flt noise(Dbl x, Dbl y, Dbl z) const;
  Flt noise(Dbl x, Dbl y) const;
  Flt noise(Dbl x) const { return noise(x, 0.0); }
  // Repeats with the whole-number periods on each axis.
  Flt tiledNoise(Dbl x, Dbl y, Dbl z, const VecI &period) const;

  // Octave sums: each octave doubles the coordinates and multiplies the amplitude by gain;
  // transform, when given, maps each octave's value before it is added.
  Flt noiseOctaves(Dbl x, Dbl y, Dbl z, Int octaves, Flt gain, Flt (*transform)(Flt) = nullptr) const;
  // period doubles with every octave and is left at period * 2^octaves: pass a fresh copy.
  Flt tiledNoiseOctaves(Dbl x, Dbl y, Dbl z, VecI &period, Int octaves, Flt gain,
                        Flt (*transform)(Flt) = nullptr) const;

 private:
  Dbl extrapolate(UInt xsb, UInt ysb, Dbl dx, Dbl dy) const;
  Dbl extrapolate(UInt xsb, UInt ysb, UInt zsb, Dbl dx, Dbl dy, Dbl dz) const;
};

class PerlinNoise {
 public:
  Byte perm[512];  // a permutation of 0..255, twice, so that index + 1 needs no mask

  explicit PerlinNoise(UInt seed);

  // In [-2, 2]; 0 at every whole number.
  Flt noise(Dbl x) const;
};
}  // namespace Ko
