// The environment writer against the engine's reader: every field of every block comes back where
// it was written, and the tool's Environment entries hold the engine's defaults.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/renderer/environment.h"
#include "engine/io/file.h"
#include "tools/kocontent/content_build.h"
#include "tools/writers/env_writer.h"

namespace {
using namespace Ko;

// Each field its own value, none of them a default.
Environment Distinct() {
  Environment e;
  // Later blocks follow the same pattern: neighbouring numbers in a block differ, so two floats or
  // colours swapped between writer and reader show up as a mismatch.
  e.ambient.on = 0;
  e.ambient.color = Vec(0.11f, 0.12f, 0.13f);
  e.ambient.nightShadeColor = Vec(0.14f, 0.15f, 0.16f);
  e.bloom.on = 0;
  e.bloom.half = 0;
  e.bloom.glow = 0;
  e.bloom.maximum = 1;
  e.bloom.blurs = 3;
  e.bloom.base = 0.21f;
  e.bloom.scale = 0.22f;
  e.bloom.cut = 0.23f;
  e.clouds.on = 0;
  e.clouds.verticalScale = 1.31f;
  // The values depend on the layer's index so that layers written out of order or repeated are
  // noticed: layer 2 gets scale 0.42, velocity (2.5, 2.6) and a red of 0.2.
  for (Int i = 0; i < 4; ++i) {
    e.clouds.layers[i].scale = 0.4f + 0.01f * Flt(i);
    e.clouds.layers[i].velocity = Vec2(0.5f + Flt(i), 0.6f + Flt(i));
    e.clouds.layers[i].color = Vec4(0.1f * Flt(i), 0.2f, 0.3f, 0.4f);
  }
  e.fog.on = 1;
  e.fog.affectSky = 1;
  e.fog.density = 0.07f;
  e.fog.color = Vec(0.71f, 0.72f, 0.73f);
  e.sky.on = 0;
  e.sky.frac = 0.81f;
  e.sky.densityExponent = 0.82f;
  e.sky.horizonExponent = 0.83f;
  e.sky.horizonColor = Vec4(0.84f, 0.85f, 0.86f, 0.87f);
  e.sky.skyColor = Vec4(0.88f, 0.89f, 0.9f, 0.91f);
  // Only the x axis is replaced; y and z stay as the constructor left them, and ExpectSame
  // compares all three.
  e.sky.starsOrientation.x = Vec(0, 1, 0);
  e.sun.on = 0;
  e.sun.blend = 0;
  e.sun.glow = 7;
  e.sun.size = 0.92f;
  e.sun.highlightFront = 0.93f;
  e.sun.highlightBack = 0.94f;
  e.sun.direction = Vec(0.1f, 0.2f, 0.3f);
  e.sun.lightColor = Vec(0.4f, 0.5f, 0.6f);
  e.sun.raysColor = Vec(0.7f, 0.8f, 0.9f);
  e.sun.imageColor = Vec4(0.95f, 0.96f, 0.97f, 0.98f);
  return e;
}

// Floats are compared exactly, without a tolerance, since a value written and read back must not
// change at all. The checks are EXPECTs, so one run reports every field that differs. A field
// added to Environment has to be added here and in Distinct, or neither test notices when it is
// lost.
void ExpectSame(const Environment &a, const Environment &b) {
  EXPECT_EQ(a.ambient.on, b.ambient.on);
  EXPECT_EQ(a.ambient.color, b.ambient.color);
  EXPECT_EQ(a.ambient.nightShadeColor, b.ambient.nightShadeColor);
  EXPECT_EQ(a.bloom.on, b.bloom.on);
  EXPECT_EQ(a.bloom.half, b.bloom.half);
  EXPECT_EQ(a.bloom.glow, b.bloom.glow);
  EXPECT_EQ(a.bloom.maximum, b.bloom.maximum);
  EXPECT_EQ(a.bloom.blurs, b.bloom.blurs);
  EXPECT_EQ(a.bloom.base, b.bloom.base);
  EXPECT_EQ(a.bloom.scale, b.bloom.scale);
  EXPECT_EQ(a.bloom.cut, b.bloom.cut);
  EXPECT_EQ(a.clouds.on, b.clouds.on);
  EXPECT_EQ(a.clouds.verticalScale, b.clouds.verticalScale);
  for (Int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.clouds.layers[i].scale, b.clouds.layers[i].scale);
    EXPECT_EQ(a.clouds.layers[i].velocity, b.clouds.layers[i].velocity);
    EXPECT_EQ(a.clouds.layers[i].color, b.clouds.layers[i].color);
    // Checked on the read side alone: Distinct sets no image, so none may appear after loading.
    EXPECT_FALSE(b.clouds.layers[i].image.get());
  }
  EXPECT_EQ(a.fog.on, b.fog.on);
  EXPECT_EQ(a.fog.affectSky, b.fog.affectSky);
  EXPECT_EQ(a.fog.density, b.fog.density);
  EXPECT_EQ(a.fog.color, b.fog.color);
  EXPECT_EQ(a.sky.on, b.sky.on);
  EXPECT_EQ(a.sky.frac, b.sky.frac);
  EXPECT_EQ(a.sky.densityExponent, b.sky.densityExponent);
  EXPECT_EQ(a.sky.horizonExponent, b.sky.horizonExponent);
  EXPECT_EQ(a.sky.horizonColor, b.sky.horizonColor);
  EXPECT_EQ(a.sky.skyColor, b.sky.skyColor);
  EXPECT_EQ(a.sky.starsOrientation.x, b.sky.starsOrientation.x);
  EXPECT_EQ(a.sky.starsOrientation.y, b.sky.starsOrientation.y);
  EXPECT_EQ(a.sky.starsOrientation.z, b.sky.starsOrientation.z);
  EXPECT_EQ(a.sun.on, b.sun.on);
  EXPECT_EQ(a.sun.blend, b.sun.blend);
  EXPECT_EQ(a.sun.glow, b.sun.glow);
  EXPECT_EQ(a.sun.size, b.sun.size);
  EXPECT_EQ(a.sun.highlightFront, b.sun.highlightFront);
  EXPECT_EQ(a.sun.highlightBack, b.sun.highlightBack);
  EXPECT_EQ(a.sun.direction, b.sun.direction);
  EXPECT_EQ(a.sun.lightColor, b.sun.lightColor);
  EXPECT_EQ(a.sun.raysColor, b.sun.raysColor);
  EXPECT_EQ(a.sun.imageColor, b.sun.imageColor);
}

TEST(EnvironmentWriter, EveryFieldReadsBackAndNothingFollowsTheSunBlock) {
  const Environment written = Distinct();
  File f;
  // The same memory file is written first, then rewound and read.
  f.writeMem();
  EnvWriter::Write(f, written);
  const Long size = f.size();
  f.pos(0);
  Environment read;
  ASSERT_TRUE(read.load(f, u""));
  // Equal fields would not reveal surplus bytes: with four extra at the end, the reader would stop
  // at size - 4.
  EXPECT_EQ(f.pos(), size);
  ExpectSame(written, read);
}

TEST(EnvironmentWriter, TheToolsEntryIsTheDefaultEnvironmentAndACutOneIsRefused) {
  const Tool::KindWriter *kind = Tool::KindWriterOf("Environment");
  ASSERT_NE(kind, nullptr);
  Tool::Build b;
  // Both stay as constructed, so the writer has to produce the entry without any source content.
  Tool::ManifestEntry e;
  std::string payload, error, reason;
  ASSERT_TRUE(kind->write(b, e, payload, error)) << error;
  ASSERT_TRUE(kind->read(payload, reason)) << reason;
  File f(payload.data(), Int(payload.size()));
  // Loading starts from non-default values, so a field the reader skips keeps, say, its fog
  // density of 0.07 and fails the comparison; starting from defaults would hide that.
  Environment read = Distinct(), defaults;
  ASSERT_TRUE(read.load(f, u""));
  defaults.reset();
  ExpectSame(defaults, read);
  // One missing byte is the smallest possible cut, and it damages only the end of the last block.
  EXPECT_FALSE(kind->read(payload.substr(0, payload.size() - 1), reason));
}
}  // namespace
