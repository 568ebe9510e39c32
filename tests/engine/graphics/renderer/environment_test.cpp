// Environment files: the block versions, failures that leave pure defaults, and applying one to
// the display and the renderer's sky, fog, clouds and sun.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/io/file.h"
#include "renderer_fixtures.h"
#include "sky_fixtures.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using Ko::Test::EnvFile;

// Wraps the bytes in an in-memory File and loads from that, so a test can feed any block version
// or broken file without touching the disk. The folder for images is passed empty.
Bool Load(Environment &e, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return e.load(f, u"");
}

// Compares with a freshly constructed Environment instead of written-out numbers, so a changed
// default needs no edit here. Images are expected to be null.
void ExpectDefaults(const Environment &e) {
  Environment d;
  EXPECT_EQ(e.ambient.color, d.ambient.color);
  EXPECT_EQ(e.ambient.nightShadeColor, d.ambient.nightShadeColor);
  EXPECT_EQ(e.bloom.scale, d.bloom.scale);
  EXPECT_EQ(e.bloom.glow, d.bloom.glow);
  EXPECT_EQ(e.clouds.on, d.clouds.on);
  for (const auto &l : e.clouds.layers) EXPECT_EQ(l.image.get(), nullptr);
  EXPECT_EQ(e.fog.on, d.fog.on);
  EXPECT_EQ(e.fog.density, d.fog.density);
  EXPECT_EQ(e.sky.frac, d.sky.frac);
  EXPECT_EQ(e.sky.skyboxImage.get(), nullptr);
  EXPECT_EQ(e.sun.size, d.sun.size);
  EXPECT_EQ(e.sun.image.get(), nullptr);
}

// Fixture for the tests that call set(), which writes to globals such as Sky, Sun, Fog, Clouds and
// D. Those outlive a test, so the sky globals are reset before each one, and images are made from
// their names so that "a.img" needs no file.
class EnvironmentNull : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before the rest relies on the renderer.
    if (HasFatalFailure()) return;
    Ko::Test::ResetSkyGlobals();
    Ko::Test::MakeImagesByName();
  }
  void TearDown() override {
    // Undoes MakeImagesByName() while the renderer is still up, so that later tests load images
    // from files again.
    Ko::Test::ImagesFromFiles();
    Ko::Test::NullRenderer::TearDown();
  }
};

TEST(EnvironmentFile, BloomVersionsDifferInScaleAndGlow) {
  struct Case {
    UInt version;
    Flt scale;
  } cases[] = {{0, 0.8f}, {1, 0.4f}, {2, 0.4f}};
  // The file is given scale 0.4 and glow 0 in each case. Version 0 loads the scale doubled, as
  // 0.8, and versions 1 and 2 as 0.4; the stored glow of 0 comes back only from version 2, the
  // older ones give 1.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    EnvFile file;
    file.bloomVersion = c.version;
    file.bloom.scale = 0.4f;
    file.bloom.glow = 0;
    file.bloom.cut = 0.6f;
    Environment e;
    ASSERT_TRUE(Load(e, file.bytes()));
    EXPECT_FLOAT_EQ(e.bloom.scale, c.scale);
    EXPECT_EQ(e.bloom.glow, c.version == 2 ? 0 : 1);
    EXPECT_FLOAT_EQ(e.bloom.cut, 0.6f);  // the older versions' extra float is skipped
  }
}

TEST(EnvironmentFile, AVersionZeroAmbientHasABlackNightShade) {
  EnvFile file;
  file.ambientVersion = 0;
  file.ambient.color = Vec(0.1f, 0.2f, 0.3f);
  file.ambient.nightShadeColor = Vec(0.9f, 0.9f, 0.9f);  // not written by version 0
  Environment e;
  // Starts white so that the black expected below can only come from the load writing it.
  e.ambient.nightShadeColor = Vec(1, 1, 1);
  ASSERT_TRUE(Load(e, file.bytes()));
  EXPECT_EQ(e.ambient.color, Vec(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(e.ambient.nightShadeColor, Vec(0, 0, 0));
}

TEST(EnvironmentFile, EveryFailureLeavesPureDefaults) {
  EnvFile good;
  good.ambient.color = Vec(0.9f, 0.1f, 0.1f);
  good.bloom.scale = 3;
  good.fog.on = 1;
  good.fog.density = 0.5f;
  good.frac = 0.5f;
  good.sunSize = 0.4f;
  std::vector<Byte> bytes = good.bytes();
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  std::vector<Case> cases;
  std::vector<Byte> magic = bytes;
  magic[2] = 'X';
  cases.push_back({"magic", magic});
  EnvFile v1 = good;
  v1.fileVersion = 1;
  cases.push_back({"file version", v1.bytes()});
  EnvFile sun = good;
  // The blocks before the sun's are valid and have been read by the time this version is refused,
  // so the load has to undo them.
  sun.sunVersion = 1;
  cases.push_back({"a bad sun version after five good blocks", sun.bytes()});
  EnvFile ambient = good;
  ambient.ambientVersion = 2;
  cases.push_back({"ambient version", ambient.bytes()});
  EnvFile bloom = good;
  bloom.bloomVersion = 3;
  cases.push_back({"bloom version", bloom.bytes()});
  // The last cut drops a single byte: a file that is complete but for its end must fail as well.
  for (size_t cut : {size_t(3), size_t(5), bytes.size() / 2, bytes.size() - 1})
    cases.push_back({"cut short", std::vector<Byte>(bytes.begin(), bytes.begin() + long(cut))});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Environment e;
    // The good file goes into the same object first. The failing load then has real values to
    // clear, and one that merely left the object alone would not pass.
    ASSERT_TRUE(Load(e, bytes));
    EXPECT_EQ(e.sun.size, 0.4f);
    EXPECT_FALSE(Load(e, c.bytes));
    ExpectDefaults(e);
  }
}

TEST(EnvironmentFile, AFileThatCannotBeOpenedGivesDefaults) {
  Environment e;
  // Gives the failed open something to reset.
  e.fog.on = 1;
  EXPECT_FALSE(e.load(String(u"/nonexistent/folder/none.env")));
  ExpectDefaults(e);
}

TEST_F(EnvironmentNull, CloudLayersWithImagesArePackedToTheFront) {
  EnvFile file;
  // Layers 0 and 2 get images and layer 1 stays empty, so the packing has a gap to close.
  file.layers[0].image = "a.img";
  file.layers[0].scale = 0.25f;
  file.layers[2].image = "c.img";
  file.layers[2].scale = 0.75f;
  file.layers[2].velocity = Vec2(0.5f, -0.5f);
  file.layers[2].color = Vec4(0.5f, 0.5f, 0.5f, 0.25f);
  file.verticalScale = 3;
  Environment e;
  ASSERT_TRUE(Load(e, file.bytes()));
  ASSERT_NE(e.clouds.layers[0].image.get(), nullptr);
  // Loading keeps the file's slots, gap included; it is set() that moves slot 2 down to layer 1.
  EXPECT_EQ(e.clouds.layers[1].image.get(), nullptr);
  e.set();
  LayeredClouds &l = Clouds.layered;
  EXPECT_EQ(l.count, 2);
  EXPECT_EQ(l.layers[0].image.get(), e.clouds.layers[0].image.get());
  EXPECT_EQ(l.layers[1].image.get(), e.clouds.layers[2].image.get());
  EXPECT_FLOAT_EQ(l.layers[1].scale, 0.75f);
  EXPECT_EQ(l.layers[1].velocity, Vec2(0.5f, -0.5f));
  // sRGB 0.5 becomes ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214.
  EXPECT_NEAR(l.layers[1].colorL.x, 0.214f, 1e-3f);  // made linear, alpha kept
  EXPECT_FLOAT_EQ(l.layers[1].colorL.w, 0.25f);
  EXPECT_FLOAT_EQ(l.scaleYValue, 2);

  // Clouds off: no layer is used, the images stay.
  file.cloudsOn = 0;
  ASSERT_TRUE(Load(e, file.bytes()));
  e.set();
  EXPECT_EQ(l.count, 0);
  EXPECT_NE(l.layers[0].image.get(), nullptr);
  EXPECT_NE(l.layers[1].image.get(), nullptr);
}

TEST_F(EnvironmentNull, TheSkyIsASkyboxAnAtmosphereOrNone) {
  struct Case {
    Byte on;
    const char *skybox;
    Bool skyOn, boxed;
  } cases[] = {{1, "box.img", true, true}, {1, "", true, false}, {0, "box.img", false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.skybox);
    EnvFile file;
    file.skyOn = c.on;
    file.skyboxImage = c.skybox;
    Environment e;
    ASSERT_TRUE(Load(e, file.bytes()));
    // Each case starts from the atmospheric sky, so a skybox applied by the case before cannot
    // pass for this one's result.
    Sky.atmospheric();
    e.set();
    EXPECT_EQ(Sky.on, c.skyOn);
    // With the sky off only Sky.on is checked; what the skybox slot holds is left open.
    if (c.on) {
      EXPECT_EQ(Sky.skyboxes[0].get() != nullptr, c.boxed);
    }
  }
}

TEST_F(EnvironmentNull, AppliedColoursArriveInTheirForms) {
  EnvFile file;
  file.imageColor = Vec4(0.5f, 0.5f, 0.5f, 1);
  file.lightColor = Vec(0.5f, 0.5f, 0.5f);
  file.fog.color = Vec(1, 0.5f, 0);
  file.fog.on = 1;
  file.fog.density = 0.1f;
  file.ambient.color = Vec(0.5f, 0.5f, 0.5f);
  file.ambient.nightShadeColor = Vec(0.2f, 0.2f, 0.2f);
  file.horizonColor = Vec4(1, 0.5f, 0, 2);
  file.sunImage = "sun.img";
  Environment e;
  ASSERT_TRUE(Load(e, file.bytes()));
  e.set();
  // The sun's image tint is stored encoded: its bytes as they stand.
  EXPECT_EQ(Sun.imageColor, Color(128, 128, 128, 255));
  EXPECT_NEAR(Sun.lightColorL.x, 0.214f, 1e-3f);
  EXPECT_NE(Sun.image.get(), nullptr);
  EXPECT_NEAR(Fog.colorL.y, 0.214f, 1e-3f);
  EXPECT_TRUE(Fog.on);
  EXPECT_NEAR(D.ambientColor.x, 0.214f, 1e-3f);
  // The same conversion to linear as for the 0.5 values, which give 0.214: 0.2 becomes about
  // 0.0331.
  EXPECT_NEAR(D.nightShadeColor.x, 0.0331f, 1e-3f);
  EXPECT_FLOAT_EQ(Sky.horizonColorL.w, 1);  // alpha clamped
  EXPECT_NEAR(Sky.horizonColorL.y, 0.214f, 1e-3f);

  // Ambient and bloom off.
  file.ambient.on = 0;
  file.bloom.on = 0;
  file.bloom.base = 0.5f;
  ASSERT_TRUE(Load(e, file.bytes()));
  e.set();
  // Switched off, both colours become black although the file still holds 0.5 and 0.2.
  EXPECT_EQ(D.ambientColor, Vec(0, 0, 0));
  EXPECT_EQ(D.nightShadeColor, Vec(0, 0, 0));
  // The file's base of 0.5 is ignored while bloom is off: the original picture keeps its full
  // weight and no bloom is added.
  EXPECT_FLOAT_EQ(D.bloomOriginal, 1);
  EXPECT_FLOAT_EQ(D.bloomScale, 0);
  // D outlives the test, so the values left by the switched-off blocks are replaced before another
  // test runs.
  D.setAmbientColorS(Vec(0.4f, 0.4f, 0.4f));
  D.setBloomOriginal(1);
  D.setBloomScale(0.5f);
}

TEST_F(EnvironmentNull, TheCacheLoadsByNameWithTheFileFolderForImages) {
  Ko::Test::TempFolder folder;
  EnvFile file;
  file.sunImage = "sun.img";
  file.fog.density = 0.25f;
  std::vector<Byte> bytes = file.bytes();
  // The stream is a temporary, destroyed at the end of this statement; that flushes and closes the
  // file before the cache opens it.
  std::ofstream(folder.path("day.env"), std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                                 std::streamsize(bytes.size()));
  Environment *e = Environments.acquire(folder.name("day.env")());
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->fog.density, 0.25f);
  ASSERT_NE(e->sun.image.get(), nullptr);
  // The file names only "sun.img", so the folder in the image's name must come from where the
  // environment file lies.
  EXPECT_TRUE(TextContains(e->sun.image.name(), folder.str().c_str(), true));
  // Applied while the reference is still held; after the release and freeAll() e must not be used.
  e->set();
  Environments.releaseRef(e);
  Environments.freeAll();
  EXPECT_NE(Sun.image.get(), nullptr);  // the sun keeps its own reference
}
}  // namespace
}  // namespace Ko
