#pragma once
// Writes "ENV" files in the one version the engine reads: the header, then the ambient, bloom,
// clouds, fog, sky and sun blocks, each with its own version. The sun's image is written by the
// name given (an image's id text); the other images, and the sun's without a name, as empty
// names (no image): an environment's own image references are not stored.
#include "engine/graphics/renderer/environment.h"
#include "engine/io/file.h"

namespace Ko::EnvWriter {
inline void Put8(File &f, Byte v) { f.put(&v, 1); }
inline void PutF(File &f, Flt v) { f.put(&v, 4); }
template <typename T> void PutRaw(File &f, const T &v) { f.put(&v, sizeof(T)); }
// An empty name: a four-byte count of 0 (the block versions are the short counts of putUInt).
inline void PutNoImage(File &f) {
  const UInt none = 0;
  f.put(&none, 4);
}

inline void Write(File &f, const Environment &e, const String &sunImage = String()) {
  f.put("ENV", 4);  // the terminator is the fourth magic byte
  f.putUInt(0);
  f.putUInt(1);  // ambient
  Put8(f, e.ambient.on);
  PutRaw(f, e.ambient.color);
  PutRaw(f, e.ambient.nightShadeColor);
  f.putUInt(2);  // bloom
  Put8(f, e.bloom.on);
  Put8(f, e.bloom.half);
  Put8(f, e.bloom.glow);
  Put8(f, e.bloom.maximum);
  Put8(f, e.bloom.blurs);
  PutF(f, e.bloom.base);
  PutF(f, e.bloom.scale);
  PutF(f, e.bloom.cut);
  f.putUInt(0);  // clouds
  Put8(f, e.clouds.on);
  PutF(f, e.clouds.verticalScale);
  PutF(f, 0);  // read and not used
  for (const auto &l : e.clouds.layers) {
    PutF(f, l.scale);
    PutRaw(f, l.velocity);
    PutRaw(f, l.color);
    PutNoImage(f);
  }
  f.putUInt(0);  // fog
  Put8(f, e.fog.on);
  Put8(f, e.fog.affectSky);
  PutF(f, e.fog.density);
  PutRaw(f, e.fog.color);
  f.putUInt(0);  // sky
  Put8(f, e.sky.on);
  PutF(f, e.sky.frac);
  PutF(f, e.sky.densityExponent);
  PutF(f, e.sky.horizonExponent);
  PutRaw(f, e.sky.horizonColor);
  PutRaw(f, e.sky.skyColor);
  PutRaw(f, e.sky.starsOrientation);
  PutNoImage(f);
  PutNoImage(f);
  f.putUInt(0);  // sun
  Put8(f, e.sun.on);
  Put8(f, e.sun.blend);
  Put8(f, e.sun.glow);
  PutF(f, e.sun.size);
  PutF(f, e.sun.highlightFront);
  PutF(f, e.sun.highlightBack);
  PutRaw(f, e.sun.direction);
  PutRaw(f, e.sun.lightColor);
  PutRaw(f, e.sun.raysColor);
  PutRaw(f, e.sun.imageColor);
  if (sunImage.is())
    f.putStr32(sunImage);
  else
    PutNoImage(f);
}

// The engine's default environment.
inline void WriteDefault(File &f) {
  Environment e;
  e.reset();
  Write(f, e);
}
}  // namespace Ko::EnvWriter
