#pragma once
// An environment: one stored bundle of outdoor looks (ambient light, bloom, cloud layers, fog,
// sky and sun), read from "ENV" files through the "Environment" cache and applied to the
// display and the renderer's sky, fog, clouds and sun by `set`. Colours are kept gamma-encoded
// as an artist picks them.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"

namespace Ko {
class File;

struct Environment {
  struct Ambient {
    Byte on = 1;
    Vec color, nightShadeColor;
    Ambient() { reset(); }
    void reset();
  };
  struct Bloom {
    Byte on = 1, half = 1, glow = 1, maximum = 0, blurs = 1;
    Flt base = 1, scale = 0.5f, cut = 0.3f;
    Bloom() { reset(); }
    void reset();
    // The bloom block: its version, then its fields.
    Bool load(File &f);
  };
  struct Clouds {
    struct Layer {
      Flt scale = 0;
      Vec2 velocity;
      Vec4 color;
      CacheRef<Image> image;
    };
    Byte on = 1;
    Flt verticalScale = 1.05f;
    Layer layers[4];
    Clouds() { reset(); }
    void reset();
  };
  struct Fog {
    Byte on = 0, affectSky = 0;
    Flt density = 0.02f;
    Vec color;
    Fog() { reset(); }
    void reset();
  };
  struct Sky {
    Byte on = 1;
    Flt frac = 0.8f, densityExponent = 1, horizonExponent = 3.5f;
    Vec4 horizonColor, skyColor;
    CacheRef<Image> starsImage, skyboxImage;
    Matrix3 starsOrientation{1.0f};
    Sky() { reset(); }
    void reset();
  };
  struct Sun {
    Byte on = 1, blend = 1, glow = 128;
    Flt size = 0.15f, highlightFront = 0.2f, highlightBack = 0.15f;
    Vec direction, lightColor, raysColor;
    Vec4 imageColor;
    CacheRef<Image> image;
    Sun() { reset(); }
    void reset();
  };

  Ambient ambient;
  Bloom bloom;
  Clouds clouds;
  Fog fog;
  Sky sky;
  Sun sun;

  Environment() = default;
  ~Environment() { del(); }
  // The seven images go.
  void del();
  // Every block to its defaults, in block order.
  void reset();
  // The "ENV" format from an open stream, images resolved with the folder tried first. Any
  // failure leaves pure defaults.
  Bool load(File &f, const Char *folder);
  // The cache's load: the named file (archives first, then disk), its folder for the images.
  Bool load(const String &path);
  // Copies every block into the display and the renderer's objects; needs the display lock.
  void set() const;
};

extern Cache<Environment> Environments;
template <> Cache<Environment> &CacheOf<Environment>();
// The streamed world reaches this cache for the environment its "Settings" name.
void AreaEnvironmentsInstall();
}  // namespace Ko
