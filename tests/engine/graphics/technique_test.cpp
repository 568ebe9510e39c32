// The material technique selection: descriptors, the names each stage asks for, the registry
// sets on the null device, and the stage files' name lists against the selection itself.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "draw_fixtures.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/technique.h"
#include "tools/stage_names/stage_name_lists.h"

namespace Ko {
namespace {
// Fills TechniqueDescriptors from materials, vertex flags and options, and checks the fields and
// technique names that come out. The options sit in the globals D and Renderer, which a
// descriptor's choices depend on, so they are set before init and both fixtures put back what
// their tests change. SelectionOnDevice goes a step further and turns names into shaders on the
// null device. The last test compares the committed name lists with the generator's text, then
// draws random parts and looks up the names they ask for in those lists.
constexpr UInt kLit = TECH_VTX_POS | TECH_VTX_NRM | TECH_VTX_TAN | TECH_VTX_TEX0;
constexpr UInt kSkin = TECH_VTX_BLEND_INDICES | TECH_VTX_BLEND_WEIGHTS;

Image ProbeImage;  // only its address is read

// The display's selection options and the renderer's paths go back to their defaults.
class Selection : public ::testing::Test {
 protected:
  void TearDown() override {
    D.bumpMode = 2;
    D.detailMode = D.reflectionMode = 2;
    D.macroOn = D.fxPivotOn = D.multiMaterialBlendOn = true;
    D.detailAllLevels = D.defaultMaterialOn = false;
    // The assignment through the base reference replaces just the RendererDisplayLink part of the
    // global; the rest of Renderer keeps its state.
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
  }
  // params[10] and params[11] are the numbers the relief level depends on. In the table below a
  // zero f40 gives level 1, while f44 sets how far mode 2 goes above 2.
  static Material ColourAndNormal(Flt f40, Flt f44) {
    Material m;
    m.images[MATERIAL_COL] = m.images[MATERIAL_NRM] = &ProbeImage;
    m.params[10] = f40;
    m.params[11] = f44;
    return m;
  }
  static std::string Name(const StageTechnique &t) { return reinterpret_cast<const char *>(t.name()); }
};

TEST_F(Selection, TheReliefLevelOfAMaterial) {
  // The mode bounds the level: for f40 0.5 and f44 0.03, mode 2 gives 6, mode 1 gives 2 and mode 0
  // gives 1. The vertex flags bound it too: the same material in mode 2 drops to 1 without
  // tangents and to 0 without normals.
  struct Case {
    Byte bumpMode;
    UInt flags;
    Flt f40, f44;
    Byte bump;
  } cases[] = {
      {2, kLit, 0.5f, 0.01f, 4},   // 0.01 x 133.33 = 1.33, up to 2, plus 2
      {2, kLit, 0.5f, 0.03f, 6},   // 4 + 2, held at 6
      {2, kLit, 0.5f, 0.016f, 5},  // 2.13, up to 3
      {2, kLit, 0.5f, 0, 2},       {2, kLit, 0, 0, 1},       {3, kLit, 0.5f, 0.01f, 7},
      {1, kLit, 0.5f, 0.03f, 2},   {0, kLit, 0.5f, 0.03f, 1},
      {2, kLit & ~TECH_VTX_TAN, 0.5f, 0.03f, 1}, {2, TECH_VTX_POS | TECH_VTX_TEX0, 0.5f, 0.03f, 0},
  };
  for (const Case &c : cases) {
    D.bumpMode = c.bumpMode;
    Material m = ColourAndNormal(c.f40, c.f44);
    TechniqueDescriptor d;
    d.initSingle(&m, c.flags, 0, false);
    EXPECT_EQ(d.bump, c.bump) << "mode " << Int(c.bumpMode) << " f44 " << c.f44 << " flags " << c.flags;
    // & binds tighter than ?:, so this reads as (flags & TECH_VTX_TEX0) ? 2 : 0.
    EXPECT_EQ(d.layout, c.flags & TECH_VTX_TEX0 ? 2 : 0);
  }
  // Without a normal image the material asks for no relief.
  Material plain = ColourAndNormal(0.5f, 0.03f);
  // The loop leaves bumpMode at 2, where these parameters alone would reach level 6.
  plain.images[MATERIAL_NRM] = nullptr;
  EXPECT_EQ(MaterialBumpMode(plain, kLit), 1);
}

TEST_F(Selection, SeveralMaterialsAndLevelsLimitTheFields) {
  Material six = ColourAndNormal(0.5f, 0.03f);
  const Material *two[4] = {&six, &six, nullptr, &six};
  TechniqueDescriptor d;
  d.init(two, kLit, 0, false);
  EXPECT_EQ(d.materials, 2);  // counted up to the first null
  // The same material on its own gets 6 in mode 2; a second one holds it at 4. Mode 3 still gives
  // 7 below.
  EXPECT_EQ(d.bump, 4);
  EXPECT_EQ(d.multiBlend, 1);
  D.bumpMode = 3;
  d.init(two, kLit, 0, false);
  EXPECT_EQ(d.bump, 7);

  D.bumpMode = 2;
  Material rich = ColourAndNormal(0.5f, 0.03f);
  rich.images[MATERIAL_DET] = rich.images[MATERIAL_MAC] = &ProbeImage;
  d.initSingle(&rich, kLit, 0, false);
  EXPECT_EQ(d.detail, 1);
  EXPECT_EQ(d.macro, 0);  // macro only above level 0
  // At level 1 macro takes the place of detail, and relief falls to 2 although f44 is 0.03.
  d.initSingle(&rich, kLit, 1, false);
  EXPECT_EQ(d.detail, 0);
  EXPECT_EQ(d.macro, 1);
  EXPECT_EQ(d.bump, 2);
}

TEST_F(Selection, StageNames) {
  Material m = ColourAndNormal(0.5f, 0);
  TechniqueDescriptor d;
  d.initSingle(&m, kLit | kSkin, 0, false);
  EXPECT_EQ(d.skin, 1);
  EXPECT_EQ(Name(d.earlyZName()), "1");
  // The file is a Char pointer, so it is wrapped in a string to compare text and not addresses.
  EXPECT_EQ(std::u16string(d.earlyZName().file), u"Early Z");
  // The first digit is the skin field; the two 2s agree with layout 2 and relief level 2, which
  // f44 0 gives.
  EXPECT_EQ(Name(d.deferredName(false)), "1122000000000");
  EXPECT_EQ(Name(d.tattooName()), "10");
  EXPECT_EQ(Name(d.blendName()), "");  // not a blend material
  // Without normals: skin, 1, 0, 0, 0, 0, 0, then reflection, colour and the rest.
  d.initSingle(&m, TECH_VTX_POS | TECH_VTX_TEX0 | TECH_VTX_COLOR1, 0, false);
  EXPECT_EQ(Name(d.deferredName(false)), "0100000010000");
  // Alpha-tested parts have no early z; blended ones no deferred technique.
  m.setTechnique(1);
  d.initSingle(&m, kLit, 0, false);
  EXPECT_EQ(d.alphaTest, 1);
  EXPECT_EQ(Name(d.earlyZName()), "");
  EXPECT_EQ(Name(d.behindName()), "02");
  m.setTechnique(6);
  d.initSingle(&m, kLit, 0, false);
  EXPECT_EQ(d.blendAny, 1);
  EXPECT_EQ(Name(d.deferredName(false)), "");
  EXPECT_EQ(Name(d.positionName()), "");
  // A part without vertex components, or without a material, gets nothing.
  d.initSingle(&m, 0, 0, false);
  EXPECT_EQ(d.valid, 0);
  d.initSingle(nullptr, kLit, 0, false);
  EXPECT_EQ(d.valid, 0);
  // The exception to the rule above: with this option on, a part with vertex flags but no material
  // is valid.
  D.defaultMaterialOn = true;
  d.initSingle(nullptr, kLit, 0, false);
  EXPECT_EQ(d.valid, 1);
}

class SelectionOnDevice : public Test::NullDrawing {
 protected:
  void TearDown() override {
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
    Ko::Test::NullDrawing::TearDown();
    D.shadowMapSize = 1024;  // the display's option outlives the display
  }
};

TEST_F(SelectionOnDevice, TechniquesComeFromTheStageFiles) {
  Material m;
  TechniqueDescriptor d;
  d.initSingle(&m, TECH_VTX_POS | TECH_VTX_TEX0, 0, false);
  Renderer.type = Renderer.typeAlt = 1;  // forward only
  // Left unset on purpose of the check: the null expected in slot 0 has to be written by
  // getTechniques.
  Shader *stages[10];
  ForwardShaderSet *forward = nullptr;
  BlendLightShaderSet *blendLight = nullptr;
  d.getTechniques(stages, &forward, &blendLight);
  EXPECT_EQ(stages[0], nullptr);  // no deferred path
  ASSERT_NE(stages[9], nullptr);
  EXPECT_EQ(stages[9]->name, String8("0"));
  ASSERT_NE(forward, nullptr);
  EXPECT_FALSE(forward->lit);  // no relief: one technique in every slot
  ASSERT_NE(forward->techniques[0], nullptr);
  for (Shader *t : forward->techniques) EXPECT_EQ(t, forward->techniques[0]);
  EXPECT_EQ(blendLight, nullptr);  // no normals
  // Parts with equal keys share the set.
  TechniqueDescriptor other;
  // The size component and level 1 change the descriptor's input but not its forward key, so the
  // same set comes back.
  other.initSingle(&m, TECH_VTX_POS | TECH_VTX_TEX0 | TECH_VTX_SIZE, 1, false);
  ForwardShaderSet *again = nullptr;
  other.getTechniques(nullptr, &again, nullptr);
  EXPECT_EQ(again, forward);

  // A lit key: light slots, and without a shadow map no shadowed ones.
  D.shadowMapSize = 0;
  // The targets are made again so that the new size takes effect; the assert keeps the slot checks
  // from running with a shadow map present.
  Renderer.createShadowTargets();
  ASSERT_EQ(Renderer.shadowMap, nullptr);
  Material relief;
  relief.images[MATERIAL_COL] = relief.images[MATERIAL_NRM] = &ProbeImage;
  d.initSingle(&relief, kLit, 0, false);
  d.getTechniques(nullptr, &forward, &blendLight);
  ASSERT_NE(forward, nullptr);
  EXPECT_TRUE(forward->lit);
  // From slot 8 on, the even slots are filled and the odd ones beside them stay null without a
  // shadow map.
  for (Int slot : {0, 1, 8, 10, 12}) EXPECT_NE(forward->techniques[slot], nullptr) << slot;
  for (Int slot : {2, 7, 9, 11, 13}) EXPECT_EQ(forward->techniques[slot], nullptr) << slot;
  ASSERT_NE(blendLight, nullptr);
  for (Shader *t : blendLight->techniques) EXPECT_EQ(t, blendLight->techniques[0]);
}

// The committed lists, by the shader file they are for.
std::map<std::string, std::set<std::string>> CommittedLists() {
  std::map<std::string, std::set<std::string>> lists;
  for (const Tool::StageNameList &l : Tool::EnumerateStageNames()) {
    // Binary mode keeps line endings as stored, so a converted newline counts as a difference. A
    // list that cannot be opened reads as empty text.
    std::ifstream in(std::string(KO_SOURCE_DIR) + "/shaders/stages/" + l.source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), Tool::StageNameListText(l))
        << l.source << " is out of date: cmake --build build --target stage_name_lists";
    lists[l.file].insert(l.names.begin(), l.names.end());
  }
  return lists;
}

TEST_F(Selection, TheStageListsHoldEveryNameOfRandomParts) {
  std::map<std::string, std::set<std::string>> lists = CommittedLists();
  ASSERT_EQ(lists.size(), 11u);
  // These counts pin the number of combinations: a selection change that adds or drops Forward
  // names fails here even after the lists are regenerated.
  EXPECT_EQ(lists["Forward"].size(), 8038u);
  EXPECT_EQ(lists["Early Z"].size(), 2u);
  std::mt19937 rng(2718);
  auto pick = [&](Int n) { return Int(rng() % UInt(n)); };
  // Values on both sides of the thresholds, and anywhere.
  const Flt values[] = {0, 1e-5f, 0.0001f, 0.0004f, 0.0006f, 0.004f, 0.0075f, 0.015f, 0.0151f, 0.02f, 0.5f, 3, -1};
  // Three draws in four take a table value; the 13 must match the table's length.
  auto value = [&] { return pick(4) ? values[pick(13)] : std::uniform_real_distribution<Flt>(-0.1f, 2)(rng); };
  auto check = [&](const StageTechnique &t) {
    // An empty name means the part has no technique in that stage, so there is nothing to look up.
    if (!t.file || !t.name.length()) return;
    std::string file;
    for (const Char *c = t.file; *c; ++c) file += char(*c);
    // For a file without a list, operator[] makes an empty set, so an unknown file fails as well.
    EXPECT_TRUE(lists[file].count(reinterpret_cast<const char *>(t.name()))) << file << ": " << t.name();
  };
  for (Int i = 0; i < 20000; ++i) {
    Material materials[4];
    const Material *list[4] = {};
    Int count = pick(5);
    for (Int k = 0; k < count; ++k) {
      Material &m = materials[k];
      for (Image *&image : m.images) image = pick(2) ? &ProbeImage : nullptr;
      for (Flt &p : m.params) p = value();
      m.setTechnique(Byte(pick(12)));
      list[k] = &m;
    }
    // A null in front hides the materials behind it, because counting stops at the first null.
    if (count && !pick(8)) list[0] = nullptr;
    D.bumpMode = Byte(pick(4));
    D.detailMode = Byte(pick(3));
    D.reflectionMode = Byte(pick(3));
    D.macroOn = pick(2);
    D.detailAllLevels = pick(2);
    D.fxPivotOn = pick(2);
    D.multiMaterialBlendOn = pick(2);
    D.defaultMaterialOn = pick(2);
    Renderer.type = Byte(pick(2));
    Renderer.typeAlt = Byte(pick(2));
    Renderer.forwardRelief = pick(2);
    TechniqueDescriptor d;
    // Anding two draws sets each flag bit with a chance of one in four, so parts with few
    // components are common. The level runs from -1 to 2.
    d.init(list, rng() & rng(), pick(4) - 1, pick(2));
    for (const StageTechnique &t : {d.earlyZName(), d.deferredName(false), d.deferredName(true), d.ambientName(),
                                    d.behindName(), d.blendName(), d.furName(), d.setColorName(), d.tattooName(),
                                    d.positionName()})
      check(t);
    ForwardKey fk;
    BlendLightKey bk;
    // The name functions take the shadow state as an argument, so both states are covered without
    // a shadow map.
    for (Bool shadow : {false, true}) {
      if (d.forwardKey(fk)) {
        String8 names[14];
        Bool lit;
        ForwardTechniqueNames(fk, shadow, names, lit);
        for (const String8 &n : names) check({ForwardFile, n});
      }
      if (d.blendLightKey(bk)) {
        String8 names[7];
        BlendLightTechniqueNames(bk, shadow, names);
        for (const String8 &n : names) check({BlendLightFile, n});
      }
    }
    // Stops at the first bad part instead of repeating its message up to 20000 times. An earlier
    // failure, such as an outdated list, also ends the loop after one part.
    if (HasFailure()) break;
  }
}
}  // namespace
}  // namespace Ko
