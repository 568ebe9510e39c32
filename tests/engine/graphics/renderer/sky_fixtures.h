/*
 * Gives the sky tests a known start and known input. One function puts plain start values into the
 * global sky, fog, sun, cloud and bloom state, and two others switch the image cache between a
 * loader that makes pictures in memory and one that reads files. The struct at the end holds an
 * environment as ordinary fields and turns them into bytes, so a test changes a field, loads the
 * bytes and applies them. All the state except that struct is global and outlives a test, so a
 * fixture sets it before each test and puts it back afterwards.
 */
#pragma once
// The sky, fog, sun and clouds back to how the program starts, images the image cache makes by
// name (white, of a few pixels), and "ENV" files written field by field.
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/clouds.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/math/vec.h"

namespace Ko::Test {
// Some values go through setters instead of plain fields because a setter can do more than store:
// Sky.densityExponent also writes shader parameters. The fixtures therefore call this while their
// renderer is up.
inline void ResetSkyGlobals() {
  Sky.on = false;
  Sky.variant = 1;
  Sky.frac(0.8f).densityExponent(1).horizonExponent(3.5f);
  Sky.horizonColor(Vec4(0.32f, 0.46f, 0.58f, 1)).skyColor(Vec4(0.16f, 0.36f, 0.54f, 1));
  Sky.skyboxes[0].clear();
  Sky.skyboxes[1].clear();
  Sky.stars.clear();
  Fog.on = Fog.affectSky = false;
  Fog.density = 0.02f;
  Fog.color(Vec(0.5f, 0.5f, 0.5f));
  Sun.image.clear();
  Sun.on = Sun.blend = true;
  Sun.glow = 128;
  Sun.size = 0.15f;
  // A unit vector towards the sun, (-1, 1, -1) divided by the square root of 3. The light the sun
  // adds runs the opposite way.
  Sun.direction = Vec(-0.577350259f, 0.577350259f, -0.577350259f);
  Sun.lightColor(Vec(0.7f, 0.7f, 0.7f));
  Sun.raysColor = Vec(0.12f, 0.12f, 0.12f);
  Sun.raysJitter = 255;
  Sun.raysMode = 2;
  // A byte that stands for a quarter of each side: ScaledSide turns 1280 into 320 with it.
  Sun.raysResolution = 63;
  Sun.imageColor = Color(255, 255, 255, 255);
  Astros.clear();
  AstrosEnabled = true;
  LayeredClouds &l = Clouds.layered;
  for (auto &layer : l.layers) {
    layer.image.clear();
    layer.colorL = Vec4(1, 1, 1, 1);
  }
  l.count = 0;
  l.mergeWithSky = false;
  l.scaleY(1.05f);
  // What an environment sets on the display: its ambient light and bloom.
  D.ambientColor = Vec(0.13286832f, 0.13286832f, 0.13286832f);
  D.nightShadeColor = Vec(0, 0, 0);
  D.bloomOriginal = 1;
  D.bloomScale = 0.5f;
  D.bloomCut = 0.3f;
  D.bloomBlurs = 1;
  D.bloomHalf = true;
  D.bloomMaximum = D.bloomMode = false;
}

// Every image name loads as a white picture of 4 x 4 pixels: on the device when one exists.
inline void MakeImagesByName() {
  Images.setLoadUser(
      [](Image &image, const String &, void *) {
        std::vector<Byte> white(4 * 4 * 4, 255);
        // A real device needs a texture it can sample. The null device, or no device at all, gets
        // an image kept in ordinary memory. White is 255 in every channel with or without the sRGB
        // format, so both branches give the same picture.
        if (D.created() && !Display::useNullDevice) {
          if (!image.create(4, 4, 1, R8G8B8A8_SRGB, IMAGE_2D, 1)) return false;
          return image.setMipData(white.data(), 16, 0);
        }
        if (!image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1)) return false;
        // Copies 4 * 4 * 4 = 64 bytes in one go, which relies on the rows lying 16 bytes apart
        // without padding.
        std::memcpy(image.memory, white.data(), white.size());
        return true;
      },
      nullptr);
}
// The order matters: the globals first let go of their images, then the cache is emptied, and only
// then does the file loader return. Emptying the cache also keeps a white picture from being found
// later under the name of a real file.
inline void ImagesFromFiles() {
  ResetSkyGlobals();
  Images.freeAll();
  Images.setLoadUser([](Image &image, const String &name, void *) { return image.load(name); }, nullptr);
}

// An "ENV" file: the header and six blocks, each at the version given, with every field.
struct EnvFile {
  UInt fileVersion = 0;
  // Only two of these change the layout: ambient version 1 adds the night shade colour, and bloom
  // version 2 adds the glow byte while lower ones end with an extra float. The others are just
  // written out.
  UInt ambientVersion = 1, bloomVersion = 2, cloudsVersion = 0, fogVersion = 0, skyVersion = 0, sunVersion = 0;
  Environment::Ambient ambient;
  Environment::Bloom bloom;
  struct Layer {
    Flt scale = 0.5f;
    Vec2 velocity = Vec2(0.01f, 0.02f);
    Vec4 color = Vec4(1, 1, 1, 1);
    std::string image;
  };
  Byte cloudsOn = 1;
  Flt verticalScale = 1.05f;
  Layer layers[4];
  Environment::Fog fog;
  Byte skyOn = 1;
  Flt frac = 0.8f, densityExponent = 1, horizonExponent = 3.5f;
  Vec4 horizonColor = Vec4(0.32f, 0.46f, 0.58f, 1), skyColor = Vec4(0.16f, 0.36f, 0.54f, 1);
  Matrix3 starsOrientation{1.0f};
  std::string starsImage, skyboxImage;
  Byte sunOn = 1, sunBlend = 1, sunGlow = 128;
  Flt sunSize = 0.15f, highlightFront = 0.2f, highlightBack = 0.15f;
  Vec direction = Vec(-0.577350259f, 0.577350259f, -0.577350259f), lightColor = Vec(0.7f, 0.7f, 0.7f),
      raysColor = Vec(0.12f, 0.12f, 0.12f);
  Vec4 imageColor = Vec4(1, 1, 1, 1);
  std::string sunImage;

  // Blocks carry no size of their own, so a field moved, added or left out here shifts everything
  // a reader takes after it. Numbers are copied as they lie in memory, in the machine's byte
  // order.
  std::vector<Byte> bytes() const {
    std::vector<Byte> out = {'E', 'N', 'V', 0};
    auto raw = [&](const void *p, size_t n) {
      const Byte *b = static_cast<const Byte *>(p);
      out.insert(out.end(), b, b + n);
    };
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02. The loop tests at its end so that 0 still writes one byte.
    auto varint = [&](UInt v) {
      do {
        Byte b = Byte(v & 0x7F);
        v >>= 7;
        out.push_back(v ? Byte(b | 0x80) : b);
      } while (v);
    };
    auto byte = [&](Byte b) { out.push_back(b); };
    auto flt = [&](Flt f) { raw(&f, 4); };
    // A four-byte length and then the characters, with no terminator. An unnamed image is
    // therefore just a length of 0.
    auto str = [&](const std::string &s) {
      UInt n = UInt(s.size());
      raw(&n, 4);
      raw(s.data(), s.size());
    };
    varint(fileVersion);
    varint(ambientVersion);
    byte(ambient.on);
    raw(&ambient.color, 12);
    if (ambientVersion == 1) raw(&ambient.nightShadeColor, 12);
    varint(bloomVersion);
    byte(bloom.on);
    byte(bloom.half);
    if (bloomVersion == 2) byte(bloom.glow);
    byte(bloom.maximum);
    byte(bloom.blurs);
    flt(bloom.base);
    flt(bloom.scale);
    flt(bloom.cut);
    if (bloomVersion < 2) flt(0);
    varint(cloudsVersion);
    byte(cloudsOn);
    flt(verticalScale);
    flt(0);
    // All four layers are written, used or not, at 32 bytes each plus the name: 4 for scale, 8 for
    // velocity, 16 for colour and 4 for the name's length.
    for (const Layer &l : layers) {
      flt(l.scale);
      raw(&l.velocity, 8);
      raw(&l.color, 16);
      str(l.image);
    }
    varint(fogVersion);
    byte(fog.on);
    byte(fog.affectSky);
    flt(fog.density);
    raw(&fog.color, 12);
    varint(skyVersion);
    byte(skyOn);
    flt(frac);
    flt(densityExponent);
    flt(horizonExponent);
    raw(&horizonColor, 16);
    raw(&skyColor, 16);
    raw(&starsOrientation, 36);
    str(starsImage);
    str(skyboxImage);
    varint(sunVersion);
    byte(sunOn);
    byte(sunBlend);
    byte(sunGlow);
    flt(sunSize);
    flt(highlightFront);
    flt(highlightBack);
    raw(&direction, 12);
    raw(&lightColor, 12);
    raw(&raysColor, 12);
    raw(&imageColor, 16);
    str(sunImage);
    return out;
  }
};
}  // namespace Ko::Test
