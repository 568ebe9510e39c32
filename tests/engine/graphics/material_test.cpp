// Materials: their files of every version, the derived values, the bindings and the
// multi-material map.
#include "engine/graphics/material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "draw_fixtures.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/file.h"
#include "tools/writers/mtrl_writer.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
using MtrlWriter::Desc;

// The material's body read from a fixture of that version (after the magic).
Bool Read(Material &m, UInt version, const Desc &d, const Char *folder = u"") {
  File f;
  MtrlWriter::ToMemory(f, version, d);
  UInt magic = 0;
  // load takes the stream from just behind the magic, so these four bytes have to be consumed
  // first.
  f.get(&magic, 4);
  return m.load(f, folder);
}

Image ProbeImage;  // not an element of the cache: its pointer is never counted

TEST(MaterialFile, OldTechniqueCodesAndTheAlphaOfTechniqueTwo) {
  // stored is the code written to the file, technique the one expected after loading. Version 0
  // renumbers: 4 becomes 2, 7 becomes 0 and 5 becomes 3. In versions 0 and 2 a resulting technique
  // of 2 also moves the alpha: 0.5 in params[3] ends up in params[14] and params[3] becomes 1.
  // Version 3 with code 2 leaves 0.25 where it was.
  struct Case {
    UInt version;
    Byte stored;
    Flt alpha;
    Byte technique;
    Flt p14, alphaAfter;
  } cases[] = {
      {0, 4, 0.5f, 2, 0.5f, 1}, {0, 7, 0.5f, 0, 0.3f, 0.5f}, {0, 1, 0.5f, 1, 0.3f, 0.5f},
      {0, 5, 0.5f, 3, 0.3f, 0.5f}, {2, 2, 0.25f, 2, 0.25f, 1}, {3, 2, 0.25f, 2, 0.3f, 0.25f},
  };
  for (const Case &c : cases) {
    Desc d;
    d.technique = c.stored;
    d.params[3] = c.alpha;
    d.params[0] = 0.5f;  // stored sRGB, read linear
    Material m;
    ASSERT_TRUE(Read(m, c.version, d)) << c.version;
    EXPECT_EQ(m.technique, c.technique) << c.version << " " << Int(c.stored);
    EXPECT_FLOAT_EQ(m.params[14], c.p14) << c.version << " " << Int(c.stored);
    EXPECT_FLOAT_EQ(m.params[3], c.alphaAfter) << c.version << " " << Int(c.stored);
    // ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.21404, the sRGB curve at 0.5.
    EXPECT_NEAR(m.params[0], 0.21404f, 1e-4f);
  }
}

TEST(MaterialFile, EveryVersionReadsItsFieldsAndSetsWhatItLacks) {
  Desc d;
  // Sixteen different values, 0.01 to 0.16, so a parameter read from a neighbour's place shows up
  // as a wrong number.
  for (Int i = 0; i < 16; ++i) d.params[i] = 0.01f * Flt(i + 1);
  d.cull = 0;
  d.technique = 9;
  d.shader = "shine";
  d.type = "metal";
  for (UInt v = 0; v <= 9; ++v) {
    Material m;
    m.params[12] = 7;  // a previous content is not kept
    m.userShader = m.userType = 5;
    ASSERT_TRUE(Read(m, v, d)) << v;
    EXPECT_EQ(m.cull, 0) << v;
    // Version 0 runs the code through its renumbering, where 9 ends as 0; from version 1 on it is
    // kept.
    EXPECT_EQ(m.technique, v == 0 ? 0 : 9) << v;
    EXPECT_FLOAT_EQ(m.params[7], d.params[7]) << v;
    EXPECT_FLOAT_EQ(m.params[15], d.params[15]) << v;
    EXPECT_FLOAT_EQ(m.params[4], v >= 3 ? d.params[4] : 0) << v;
    EXPECT_FLOAT_EQ(m.params[8], v >= 2 ? d.params[8] : 0) << v;
    // Below version 4 the result has to be 1, neither the 7 seeded above nor the 0.13 in the
    // description.
    EXPECT_FLOAT_EQ(m.params[12], v >= 4 ? d.params[12] : 1.0f) << v;
    EXPECT_STREQ(m.userShaderName(), v >= 5 ? "shine" : "") << v;
    EXPECT_STREQ(m.userTypeName(), v >= 7 ? "metal" : "") << v;
    // Without the enums every index is 0.
    EXPECT_EQ(m.userShader, 0) << v;
    EXPECT_EQ(m.userType, 0) << v;
  }
}

// update() turns params[9] into the alpha of blendColor: 0.5 gives 128, values outside 0 to 1 are
// clamped, and NaN ends as 0.
TEST(MaterialFile, BlendAlphaFromParameterNine) {
  struct Case {
    Flt p9;
    Byte alpha;
  } cases[] = {{0.5f, 128}, {1.5f, 255}, {-0.2f, 0}, {std::nanf(""), 0}, {1.0f, 255}};
  for (const Case &c : cases) {
    Material m;
    m.params[9] = c.p9;
    m.update();
    EXPECT_EQ(m.blendColor, Color(0, 0, 0, c.alpha)) << c.p9;
  }
}

// Without a normal image, params[7] and params[9] sit in multiParams[10] and [11], and [4] to [9]
// stay 0. With one, the layout shifts.
TEST(MaterialFile, MultiParametersFollowTheNormalImage) {
  Material m;
  m.params[7] = 0.7f, m.params[9] = 0.9f, m.params[10] = 2;
  m.update();
  for (Int i = 4; i <= 9; ++i) EXPECT_EQ(m.multiParams[i], 0) << i;
  EXPECT_FLOAT_EQ(m.multiParams[10], 0.7f);
  EXPECT_FLOAT_EQ(m.multiParams[11], 0.9f);
  m.setImage(MATERIAL_NRM, &ProbeImage);
  m.update();
  // Indexes 4 to 11 in order. The 2 of params[10] appears as 4 in [4] and [5] and negated in [8]
  // and [9], while 0.7 and 0.9 move to [6] and [7], leaving [10] and [11] at 0.
  const Flt with[] = {4, 4, 0.7f, 0.9f, -2, -2, 0, 0};
  for (Int i = 4; i <= 11; ++i) EXPECT_FLOAT_EQ(m.multiParams[i], with[i - 4]) << i;
  // Emptied by hand so that m no longer holds the uncounted pointer when it is destroyed.
  m.images[MATERIAL_NRM] = nullptr;
}

TEST(MaterialFile, TechniqueFlagsAndTangentBounds) {
  // Techniques 5 to 8 have neither flag; 0, 2 and 12 have the first one only.
  for (Byte t = 0; t <= 12; ++t) {
    Material m;
    m.technique = t;
    m.update();
    EXPECT_EQ(m.techniqueFlag1, !(t >= 5 && t <= 8)) << Int(t);
    EXPECT_EQ(m.techniqueFlag2, t == 1 || t == 3 || t == 4 || t == 9 || t == 10 || t == 11) << Int(t);
  }
  Material m;
  m.images[MATERIAL_COL] = &ProbeImage;
  m.params[10] = m.params[14] = 1;  // no normal or detail image: not counted
  // 1/8192 is a power of two and so exact in a float, which makes this a true test of equality;
  // 1/8000 below is just past the bound.
  m.params[11] = 1.0f / 8192;       // equal to the bound: not above it
  EXPECT_FALSE(m.needTangents());
  m.params[11] = 1.0f / 8000;
  EXPECT_TRUE(m.needTangents());
  m.images[MATERIAL_COL] = nullptr;
}

TEST(MaterialFile, ALongImageNameKeeps1023CharactersAndTheRestIsSkipped) {
  Desc d;
  // Refused as a whole, so the slot stays empty and loading goes on.
  d.images[MATERIAL_COL] = "../" + std::string(1997, 'a');
  // These follow the image name in the file. They come out right only if the 2000 - 1023 = 977
  // surplus characters were read past.
  d.shader = "after";
  d.type = "last";
  Material m;
  ASSERT_TRUE(Read(m, 9, d));
  EXPECT_EQ(m.images[MATERIAL_COL], nullptr);
  EXPECT_STREQ(m.userShaderName(), "after");
  EXPECT_STREQ(m.userTypeName(), "last");
}

TEST(MaterialFile, NamesLeavingTheDataFoldersAreRefused) {
  // An absolute path, a drive letter, and ".." as a whole path component in the middle, alone, and
  // between backslashes. Each load still succeeds with the slot left empty.
  for (const char *name : {"/etc/passwd", "C:\\x.img", "a/../../b", "..", "x\\..\\y"}) {
    Desc d;
    d.images[MATERIAL_NRM] = name;
    Material m;
    EXPECT_TRUE(Read(m, 7, d)) << name;
    EXPECT_EQ(m.images[MATERIAL_NRM], nullptr) << name;
  }
  // Two dots inside a longer component are an ordinary name; only a component that is exactly ".."
  // counts.
  EXPECT_TRUE(AssetNameAllowed(u"Folder/..name/a..b.img", "Image"));
}

TEST(MaterialFile, DamagedFilesGiveTheDefaultMaterial) {
  Desc d;
  d.params[0] = 0.5f;
  d.technique = 3;
  for (UInt v : {0u, 4u, 9u}) {
    File full;
    MtrlWriter::ToMemory(full, v, d);
    Memc<Byte> bytes;
    bytes.setNum(Int(full.size()));
    full.get(bytes.data(), full.size());
    // Every proper prefix that holds the magic and at least one byte more, so the data ends once
    // inside each field.
    for (Int cut = 5; cut < bytes.count(); ++cut) {
      File f(bytes.data(), cut);
      Material m;
      // A seed that must be gone afterwards: a failed load resets the material instead of leaving
      // it half read.
      m.params[5] = 9;
      f.getRaw(nullptr, 4);
      EXPECT_FALSE(m.load(f, u"")) << v << " " << cut;
      EXPECT_EQ(m.technique, MaterialDefault.technique) << v << " " << cut;
      EXPECT_EQ(m.params[5], MaterialDefault.params[5]) << v << " " << cut;
    }
  }
  File f;
  // One above the newest version that loads, 9; the file is complete, so only its number can be
  // the reason for failing.
  MtrlWriter::ToMemory(f, 10, d);
  Material m;
  f.getRaw(nullptr, 4);
  EXPECT_FALSE(m.load(f, u""));
}

TEST(MaterialFileDeathTest, AMissingImageEndsTheProgramWithTheFolder) {
  Ko::Test::TempFolder folder;
  Desc d;
  d.images[MATERIAL_DET] = std::string(2000, 'q');
  String path = folder.name("m.mtrl");
  File f;
  ASSERT_TRUE(f.write(path));
  MtrlWriter::Write(f, 9, d);
  // Let go of the file before m.load opens the same path.
  f.del();
  const std::string kept(1023, 'q');
  // The statement runs in a child process, so the exit ends that one and the test itself goes on.
  EXPECT_EXIT(
      {
        Material m;
        m.load(path);
      },
      ::testing::ExitedWithCode(255), "Can't load Image \"" + kept + "\"\nAdditional path \"" + folder.str() + "/\"");
}

TEST(MaterialFile, LoadByPathAndTheUserEnums) {
  Material m;
  m.params[2] = 0.1f;
  // A missing material is reported by the return value and gives the defaults, unlike a missing
  // image, which ends the program.
  EXPECT_FALSE(m.load(String(u"no such material")));
  EXPECT_EQ(m.params[2], MaterialDefault.params[2]);
  Material::loadEnums();
  EXPECT_EQ(MaterialDefault.cull, 1);
  EXPECT_EQ(MaterialDefaultNoCull.cull, 0);
  EXPECT_EQ(MaterialUserShaders, nullptr);  // no such files here: indexes 0
}

// Binding ----------------------------------------------------------------------------------------------
class MaterialBinding : public Test::NullDrawing {
 protected:
  void SetUp() override {
    Ko::Test::NullDrawing::SetUp();
    ASSERT_NE(MainShaders.Col, nullptr);
    // Forgets a binding left by an earlier test; otherwise the first set() could be skipped as a
    // repeat.
    MaterialClear();
    m.setImage(MATERIAL_COL, &ProbeImage);
  }
  void TearDown() override {
    m.images[MATERIAL_COL] = nullptr;
    MaterialClear();
    Ko::Test::NullDrawing::TearDown();
  }
  // The slot as a draw would find it, then emptied so that the next write shows.
  Image *taken() {
    Image *i = MainShaders.Col->image;
    MainShaders.Col->image = nullptr;
    return i;
  }
  Material m;
};

TEST_F(MaterialBinding, TheSameMaterialBindsOnceUntilCleared) {
  m.set();
  EXPECT_EQ(taken(), &ProbeImage);
  m.set();
  // The slot was emptied by the previous taken(), so null here proves that the second set() wrote
  // nothing.
  EXPECT_EQ(taken(), nullptr);
  MaterialClear();
  m.set();
  EXPECT_EQ(taken(), &ProbeImage);
  // Multi-material 0 shares the single slots: binding it forgets the single binding.
  Material other;
  other.setMulti(0);
  // Drops whatever setMulti(0) left in the slot, so the next value can only come from m.set().
  taken();
  m.set();
  EXPECT_EQ(taken(), &ProbeImage);
}

TEST_F(MaterialBinding, ABlendedMaterialOfTechniqueZeroIsNeverRemembered) {
  m.params[9] = 0.5f;
  m.update();
  Renderer.materialBlended = false;
  m.setAlphaRule();
  EXPECT_EQ(taken(), &ProbeImage);
  // Repeating the call writes the slot again, unlike set() with an unblended material, and touches
  // neither the blend factor nor materialBlended.
  m.setAlphaRule();
  EXPECT_EQ(taken(), &ProbeImage);
  EXPECT_EQ(D.blendFactorColor, 0u);
  EXPECT_FALSE(Renderer.materialBlended);
  m.set();
  EXPECT_TRUE(Renderer.materialBlended);
  // The alpha 128 that update() derived from 0.5, in the top byte.
  EXPECT_EQ(D.blendFactorColor, 128u << 24);
  Renderer.materialBlended = false;
}

TEST(MultiMaterials, DestroyingAMaterialRemovesTheEntriesNamingIt) {
  Material a, b, c;
  auto key = [](const Material *w, const Material *x, const Material *y, const Material *z) {
    MultiMaterialKey k;
    k.m[0] = w, k.m[1] = x, k.m[2] = y, k.m[3] = z;
    return k;
  };
  // The map is shared by the whole program, so counts are compared with this starting value.
  Int before = MultiMaterials.count();
  MultiMaterials.getOrCreate(key(&a, &b, nullptr, nullptr));
  MultiMaterials.getOrCreate(key(&c, nullptr, nullptr, &a));
  MultiMaterials.getOrCreate(key(&b, &c, nullptr, nullptr));
  MeshDrawBucket *kept = MultiMaterials.getOrCreate(key(&c, &c, &b, nullptr));
  ASSERT_EQ(MultiMaterials.count(), before + 4);
  EXPECT_EQ(kept->next, -1);
  EXPECT_EQ(kept->technique, nullptr);
  // Takes out the two entries naming a, one in its first place and one in its last.
  a.del();
  EXPECT_EQ(MultiMaterials.count(), before + 2);
  EXPECT_NE(MultiMaterials.find(key(&b, &c, nullptr, nullptr)), nullptr);
  // The bucket keeps its address while other entries are removed.
  EXPECT_EQ(MultiMaterials.find(key(&c, &c, &b, nullptr)), kept);
  // Both remaining entries name b, so they go here and c.del() finds none left.
  b.del();
  c.del();
  EXPECT_EQ(MultiMaterials.count(), before);
}
}  // namespace
}  // namespace Ko
