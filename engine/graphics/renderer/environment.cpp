// Environments: the "ENV" reader, the block defaults, and applying one to the renderer.
#include "engine/graphics/renderer/environment.h"

#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/clouds.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"

namespace Ko {
Cache<Environment> Environments("Environment", 64, [](Environment &e, const String &name) { return e.load(name); });
template <> Cache<Environment> &CacheOf<Environment>() { return Environments; }
void AreaEnvironmentsInstall() { AreaGraphicsServices.environments = &Environments; }

namespace {
const Byte kMagic[4] = {'E', 'N', 'V', 0};

// Copies sizeof(T) raw bytes, so the size and layout of T are part of the file format: a changed
// vector type would shift every field after it.
template <typename T> void Read(File &f, T &v) { f.get(&v, sizeof(T)); }
Byte ReadByte(File &f) {
  // Starting from 0 keeps the result defined when nothing is read. A failure is not reported here;
  // callers find it in f.ok afterwards.
  Byte b = 0;
  f.get(&b, 1);
  return b;
}
Flt ReadFlt(File &f) {
  Flt v = 0;
  f.get(&v, 4);
  return v;
}

// A stored image name into a slot: an empty name, or one the image cache refuses, leaves none.
void ReadImage(File &f, CacheRef<Image> &slot, const Char *folder) {
  String name;
  f.getStr32(name);
  // A failed read leaves the slot as it was; the caller sees f.ok false and resets the whole
  // environment.
  if (!f.ok) return;
  if (name.length() && AssetNameAllowed(name(), "Image"))
    slot.set(name(), folder);
  else
    slot.clear();
}
}  // namespace

// Defaults ------------------------------------------------------------------------------------------
void Environment::Ambient::reset() {
  on = 1;
  color = Vec(0.4f, 0.4f, 0.4f);
  nightShadeColor = Vec(0, 0, 0);
}

void Environment::Bloom::reset() {
  on = half = glow = 1;
  maximum = 0;
  blurs = 1;
  base = 1;
  scale = 0.5f;
  cut = 0.3f;
}

void Environment::Clouds::reset() {
  // Layers run from small and fast to large and slow: layer 0 gets scale 0.357 with speed 0.01,
  // layer 3 gets 0.625 with 0.004.
  static const Flt scales[4] = {0.357142866f, 0.416666657f, 0.5f, 0.625f};
  static const Flt speeds[4] = {0.01f, 0.008f, 0.006f, 0.004f};
  on = 1;
  verticalScale = 1.05f;
  for (Int i = 0; i < 4; ++i) {
    layers[i].scale = scales[i];
    layers[i].velocity = Vec2(speeds[i], speeds[i]);
    layers[i].color = Vec4(1, 1, 1, 1);
    layers[i].image.clear();
  }
}

void Environment::Fog::reset() {
  on = affectSky = 0;
  density = 0.02f;
  color = Vec(0.5f, 0.5f, 0.5f);
}

void Environment::Sky::reset() {
  on = 1;
  frac = 0.8f;
  densityExponent = 1;
  horizonExponent = 3.5f;
  horizonColor = Vec4(0.32f, 0.46f, 0.58f, 1);
  skyColor = Vec4(0.16f, 0.36f, 0.54f, 1);
  starsImage.clear();
  starsOrientation = Matrix3(1.0f);
  skyboxImage.clear();
}

void Environment::Sun::reset() {
  on = blend = 1;
  glow = 128;
  size = 0.15f;
  highlightFront = 0.2f;
  highlightBack = 0.15f;
  // Each component is 1/sqrt(3) in size, so the direction has length 1.
  direction = Vec(-0.577350259f, 0.577350259f, -0.577350259f);
  lightColor = Vec(0.7f, 0.7f, 0.7f);
  raysColor = Vec(0.12f, 0.12f, 0.12f);
  imageColor = Vec4(1, 1, 1, 1);
  image.clear();
}

// Drops the image references only. The numbers keep their values, so this is no substitute for
// reset().
void Environment::del() {
  sun.image.clear();
  sky.skyboxImage.clear();
  sky.starsImage.clear();
  for (auto &l : clouds.layers) l.image.clear();
}

void Environment::reset() {
  ambient.reset();
  bloom.reset();
  clouds.reset();
  fog.reset();
  sky.reset();
  sun.reset();
}

// Reading -------------------------------------------------------------------------------------------
Bool Environment::Bloom::load(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 2) {
    reset();
    return false;
  }
  on = ReadByte(f);
  half = ReadByte(f);
  // Only version 2 stores this byte. Reading it for older data would shift every field that
  // follows.
  if (version == 2) glow = ReadByte(f);
  maximum = ReadByte(f);
  blurs = ReadByte(f);
  base = ReadFlt(f);
  scale = ReadFlt(f);
  cut = ReadFlt(f);
  if (version < 2) {
    ReadFlt(f);  // stored by those versions, not used
    glow = 1;
    // Version 0 scales count half as much: a stored 0.25 becomes 0.5 here.
    if (version == 0) scale *= 2;
  }
  // The fields are checked once, after the last read. By then a short stream may have left the
  // block half filled, so it goes back to its defaults.
  if (!f.ok) {
    reset();
    return false;
  }
  return true;
}

// Checks the magic and version, then reads ambient, bloom, clouds, fog, sky and sun in that fixed
// order. The first failure clears ok, later blocks are then skipped because the stream position no
// longer means anything, and the reset at the end discards what the earlier blocks had stored.
Bool Environment::load(File &f, const Char *folder) {
  Byte magic[4] = {};
  UInt version = 1;
  Bool ok = f.get(magic, 4) && magic[0] == kMagic[0] && magic[1] == kMagic[1] && magic[2] == kMagic[2] &&
            magic[3] == kMagic[3];
  if (ok) {
    f.getUInt(version);
    ok = f.ok && version == 0;
  }
  // Each block: its version, its fields, and the stream still good after it.
  auto block = [&](auto read) {
    if (!ok) return;
    UInt v = 0;
    f.getUInt(v);
    ok = f.ok && read(v) && f.ok;
  };
  block([&](UInt v) {
    if (v > 1) return false;
    ambient.on = ReadByte(f);
    Read(f, ambient.color);
    // A version 0 block has no night shade colour. It is set to black explicitly so that a reused
    // object does not keep its previous one.
    if (v == 1)
      Read(f, ambient.nightShadeColor);
    else
      ambient.nightShadeColor = Vec(0, 0, 0);
    return true;
  });
  if (ok) {
    // Bloom reads its own version number, so it cannot go through the block helper, which would
    // consume that number first.
    ok = bloom.load(f);
  }
  block([&](UInt v) {
    if (v != 0) return false;
    clouds.on = ReadByte(f);
    clouds.verticalScale = ReadFlt(f);
    // The value is dropped, but it has to be read to bring the stream to the first layer.
    ReadFlt(f);
    // All four layers are stored, including those with an empty image name.
    for (auto &l : clouds.layers) {
      l.scale = ReadFlt(f);
      Read(f, l.velocity);
      Read(f, l.color);
      ReadImage(f, l.image, folder);
    }
    return true;
  });
  block([&](UInt v) {
    if (v != 0) return false;
    fog.on = ReadByte(f);
    fog.affectSky = ReadByte(f);
    fog.density = ReadFlt(f);
    Read(f, fog.color);
    return true;
  });
  block([&](UInt v) {
    if (v != 0) return false;
    sky.on = ReadByte(f);
    sky.frac = ReadFlt(f);
    sky.densityExponent = ReadFlt(f);
    sky.horizonExponent = ReadFlt(f);
    Read(f, sky.horizonColor);
    Read(f, sky.skyColor);
    Read(f, sky.starsOrientation);
    ReadImage(f, sky.starsImage, folder);
    ReadImage(f, sky.skyboxImage, folder);
    return true;
  });
  block([&](UInt v) {
    if (v != 0) return false;
    sun.on = ReadByte(f);
    sun.blend = ReadByte(f);
    sun.glow = ReadByte(f);
    sun.size = ReadFlt(f);
    sun.highlightFront = ReadFlt(f);
    sun.highlightBack = ReadFlt(f);
    Read(f, sun.direction);
    Read(f, sun.lightColor);
    Read(f, sun.raysColor);
    Read(f, sun.imageColor);
    ReadImage(f, sun.image, folder);
    return true;
  });
  if (!ok) reset();
  return ok;
}

Bool Environment::load(const String &path) {
  File f;
  // A file that cannot be read gives defaults without a log line here, while one that fails to
  // parse is logged; in that case the inner load has already reset the object.
  if (!f.read(path)) {
    reset();
    return false;
  }
  String folder = PathFolder(path);
  if (!load(f, folder())) {
    WriteLogLine(String(u"Environment \"") + path + u"\" is damaged or of an unknown version");
    return false;
  }
  return true;
}

// Applying ------------------------------------------------------------------------------------------
void Environment::set() const {
  if (ambient.on) {
    D.setAmbientColorS(ambient.color);
    D.setNightShadeColorS(ambient.nightShadeColor);
  } else {
    // Black is written rather than nothing, so the light of an environment applied earlier does
    // not stay on.
    D.setAmbientColorS(Vec(0, 0, 0));
    D.setNightShadeColorS(Vec(0, 0, 0));
  }

  D.setBloomOriginal(bloom.on ? bloom.base : 1);
  D.setBloomScale(bloom.on ? bloom.scale : 0);
  D.setBloomCut(bloom.cut);
  D.setBloomMode(bloom.glow != 0);
  D.setBloomMaximum(bloom.maximum != 0);
  D.setBloomHalf(bloom.half != 0);
  D.setBloomBlurs(bloom.blurs);

  // Inside Environment the plain name Clouds means the nested struct, so the renderer's object
  // needs the Ko:: prefix. The same goes for Fog, Sky and Sun below.
  LayeredClouds &layered = Ko::Clouds.layered;
  Int used = 0;
  for (const auto &l : clouds.layers) {
    // Layers without an image are skipped and the others packed to the front: with images in
    // layers 0 and 2, slots 0 and 1 are filled and used ends at 2.
    if (!l.image) continue;
    LayeredClouds::Layer &slot = layered.layers[used++];
    slot.scale = l.scale;
    slot.velocity = l.velocity;
    // The slot keeps a linear colour, while the environment stores a gamma-encoded one.
    slot.colorL = GammaToLinear(l.color);
    slot.image.set(l.image.get());
  }
  // With clouds off the slots are filled all the same, but the count passed is 0.
  layered.setLayers(clouds.on ? used : 0);
  layered.scaleY(clouds.verticalScale);

  Ko::Fog.on = fog.on != 0;
  Ko::Fog.affectSky = fog.affectSky != 0;
  Ko::Fog.density = fog.density;
  Ko::Fog.color(fog.color);

  SkyClass &s = Ko::Sky;
  s.frac(sky.frac)
      .densityExponent(sky.densityExponent)
      .horizonExponent(sky.horizonExponent)
      .horizonColor(sky.horizonColor)
      .skyColor(sky.skyColor)
      .starsImage(sky.starsImage)
      .starsOrientation(sky.starsOrientation);
  // The off flag wins over a skybox image, and the skybox wins over the atmospheric sky. The
  // parameters above are set in all three cases.
  if (!sky.on)
    s.clear();
  else if (sky.skyboxImage)
    s.skybox(sky.skyboxImage);
  else
    s.atmospheric();

  SunClass &u = Ko::Sun;
  u.on = sun.on != 0;
  u.blend = sun.blend != 0;
  u.glow = sun.glow;
  u.size = sun.size;
  u.highlightFront = sun.highlightFront;
  u.highlightBack = sun.highlightBack;
  u.direction = sun.direction;
  u.lightColor(sun.lightColor);
  u.raysColor = sun.raysColor;
  // Stored gamma-encoded already: its bytes as they are.
  u.imageColor = Color(sun.imageColor);
  // An image already in place is left alone. Otherwise it is replaced or cleared, so a previous
  // environment's sun picture cannot remain.
  if (u.image.get() != sun.image.get()) {
    if (sun.image)
      u.image.set(sun.image.get());
    else
      u.image.clear();
  }
}
}  // namespace Ko
