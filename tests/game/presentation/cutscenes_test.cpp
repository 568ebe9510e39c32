// The cutscene table as the start-up builds it: records, layers over their Objects, subtitle lists
// by language; the layers' mesh references; what they queue in the prepare stage; the bank's
// narrations; and one frame of a scene on the OpenGL device.
#include "game/presentation/cutscenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/technique.h"
#include "engine/math/area_link.h"
#include "engine/world/object.h"
#include "game/presentation/cutscene_scenes.h"
#include "game/base/sound_bank.h"
#include "presentation_test_support.h"
#include "support/placeholder_assets.h"
#include "tools/lib/placeholder_mesh.h"

namespace {
using namespace Ko;

// The table gives its meshes back before the caches they came from go.
void DropTable() {
  // The current scene points into the table, so it is cleared before the records it may point at
  // are freed.
  currentCutscene = nullptr;
  cutscenes.freeAll();
}

// Objects hold references on their meshes. Freeing them here leaves only the layers' references to
// count, and lets the mesh cache empty itself afterwards.
void FreeObjects() {
  Objects.lock();
  Objects.freeAll();
  Objects.unlock();
}

// Every Object of the manifest shows a mesh of its own, stored under the Object's id, so that a
// layer's mesh tells which Object it was set up from.
class OwnMeshes : public ::testing::Test {
 protected:
  // The loaders go in before defineAll, because setting up the layers loads the Objects, and
  // through them the meshes. The old mesh link is kept so TearDown can put it back.
  void SetUp() override {
    link_ = MeshAssetServices.meshes;
    MeshAssetServices.meshes = &Meshes;
    Meshes.setLoadUser(
        [](Mesh &mesh, const String &name, void *) -> Bool {
          // The mesh name is looked up among the Objects, since each mesh here is stored under an
          // Object's id. A name outside the manifest fails to load.
          if (!Ko::Test::PlaceholderAssets::Find("Object", name)) return false;
          Tool::MakePlaceholderCard(mesh);
          return true;
        },
        nullptr);
    Objects.setLoadUser(
        [](Object &object, const String &name, void *) -> Bool {
          const AssetIds::Entry *e = Ko::Test::PlaceholderAssets::Find("Object", name);
          if (!e) return false;
          object.del();
          // Requesting the mesh under the Object's own id is what lets objectOf read the Object
          // back from a layer's mesh.
          object.mesh.set(e->id, nullptr);
          object.flags |= OBJ_OWN_MESH;
          return true;
        },
        nullptr);
    DropTable();
    Cutscene::defineAll();
  }
  // Holders go before what they hold: the table, then the Objects, then the meshes. Only then are
  // the plain file loaders and the saved link restored.
  void TearDown() override {
    DropTable();
    FreeObjects();
    Objects.setLoadUser([](Object &object, const String &name, void *) { return object.load(name); }, nullptr);
    Meshes.lock();
    Meshes.freeAll();
    Meshes.unlock();
    Meshes.setLoadUser([](Mesh &mesh, const String &name, void *) { return mesh.load(name); }, nullptr);
    MeshAssetServices.meshes = link_;
  }

  // Looks a scene up and reports a missing key by name. It uses EXPECT because gtest's ASSERT
  // macros need a function that returns void.
  static const Cutscene &scene(const Char *key) {
    const Cutscene *c = cutscenes.find(key);
    EXPECT_NE(c, nullptr) << Platform::ToUtf8(key);
    return *c;
  }
  // Gives the id a layer's mesh is cached under, which in this fixture is the Object's id. A layer
  // without a mesh gives the zero UID.
  static UID objectOf(const CutsceneLayer &layer) { return layer.mesh ? Meshes.idOf(layer.mesh.get()) : UID(); }
  // Returns null when the scene has no list in that language, so callers must check before they
  // dereference.
  static const Memc<CutsceneSubtitle> *list(const Cutscene &c, const Char *language) {
    return c.subtitles.find(language);
  }

 private:
  _Cache *link_ = nullptr;
};

TEST_F(OwnMeshes, TheTableHoldsEveryScenesLayersOverItsObjects) {
  ASSERT_EQ(cutscenes.count(), 30);
  // Keys match whatever their case.
  EXPECT_EQ(cutscenes.find(u"SCENE1"), cutscenes.find(u"scene1"));
  Int layers = 0;
  std::set<std::string> objects;
  for (Int i = 0; i < cutscenes.count(); ++i) {
    const Cutscene &c = cutscenes[i];
    SCOPED_TRACE(Platform::ToUtf8(c.key()));
    EXPECT_EQ(c.key, cutscenes.key(i));
    // At least six layers, which also keeps the indexing of the first three below in range.
    ASSERT_GE(c.layers.count(), 6);
    // Scale and distance of the three farthest layers, which are the same in every scene.
    const Flt first[3][2] = {{160, 200}, {140, 180}, {130, 170}};
    for (Int l = 0; l < 3; ++l) {
      EXPECT_EQ(c.layers[l].scale, first[l][0]);
      EXPECT_EQ(c.layers[l].distance, first[l][1]);
    }
    for (const CutsceneLayer &layer : c.layers) {
      // The position follows from the distance: a layer at distance 200 sits at (0, 0, -200).
      EXPECT_EQ(layer.position, Vec(0, 0, -layer.distance));
      // The set keeps one entry per Object, so its size counts distinct Objects while the sum
      // below counts layers. The totals of 288 layers over 227 Objects show that some Objects
      // serve several layers.
      objects.insert(Platform::ToUtf8(objectOf(layer).toText()()));
    }
    layers += c.layers.count();
  }
  EXPECT_EQ(layers, 288);
  EXPECT_EQ(objects.size(), 227u);
  // A layer whose mesh failed to load would have put the zero UID in the set, so its absence shows
  // that every layer has a mesh.
  EXPECT_FALSE(objects.count(Platform::ToUtf8(UID().toText()())));

  // Later tests build on two of these counts: scene1's 10 layers and scene12's 6.
  const struct {
    const Char *key;
    Int layers;
  } sizes[] = {{u"scene12", 6}, {u"scene9", 11}, {u"scene17a", 11}, {u"scene22", 11}, {u"scene1", 10}};
  for (const auto &s : sizes) EXPECT_EQ(scene(s.key).layers.count(), s.layers) << Platform::ToUtf8(s.key);

  // scene1's telling layers: the ids the manifest keeps as given.
  const Cutscene &one = scene(u"scene1");
  EXPECT_EQ(one.layers[0].position, Vec(0, 0, -200));
  EXPECT_EQ(objectOf(one.layers[0]), AssetIds::Object::scene1_1);
  EXPECT_EQ(objectOf(one.layers[1]), AssetIds::Object::scene1_2);
  EXPECT_EQ(objectOf(one.layers[9]), AssetIds::Object::scene1_10);
  EXPECT_EQ(one.layers[9].scale, 40);
  EXPECT_EQ(one.layers[9].distance, 60);
  for (const char *key : {"scene1.1", "scene1.2", "scene1.10"}) {
    const AssetIds::Entry *e = Ko::Test::PlaceholderAssets::FindKey("Object", key);
    ASSERT_NE(e, nullptr) << key;
    EXPECT_FALSE(e->derived) << key;
  }
  EXPECT_EQ(one.narration, u"Cutscenes_1");
  EXPECT_EQ(one.music, u"Cutscenes_Music_1");
  EXPECT_EQ(one.duration, 60);
}

TEST_F(OwnMeshes, PairsShareTheirLayersOnlyWhereTheyAreOneScene) {
  // Two scenes are the same when their layers agree in number, Object, scale and distance. The
  // counts are compared first, so one index is valid for both. Position is left out because it
  // follows from the distance.
  auto same = [&](const Char *a, const Char *b) {
    const Cutscene &x = scene(a), &y = scene(b);
    if (x.layers.count() != y.layers.count()) return false;
    for (Int i = 0; i < x.layers.count(); ++i)
      if (objectOf(x.layers[i]) != objectOf(y.layers[i]) || x.layers[i].scale != y.layers[i].scale ||
          x.layers[i].distance != y.layers[i].distance)
        return false;
    return true;
  };
  for (const auto &[a, b] : std::vector<std::pair<const Char *, const Char *>>{
           {u"scene13a", u"scene13b"}, {u"scene15a", u"scene15b"}, {u"scene17a", u"scene17b"},
           {u"scene19a", u"scene19b"}, {u"scene21a", u"scene21b"}, {u"scene23a", u"scene23b"}})
    EXPECT_TRUE(same(a, b)) << Platform::ToUtf8(a);
  // The two halves of scene 10 share their music but differ in layers and narration, unlike the
  // pairs above.
  EXPECT_FALSE(same(u"scene10a", u"scene10b"));
  EXPECT_EQ(scene(u"scene10a").music, scene(u"scene10b").music);
  EXPECT_NE(scene(u"scene10a").narration, scene(u"scene10b").narration);
}

TEST_F(OwnMeshes, SubtitleListsHoldTheirKeysAndStartsByLanguage) {
  // One total per language, in the order of CutsceneLanguages. Scenes without a list in a language
  // add nothing to its total.
  Int counts[3] = {};
  for (Int i = 0; i < cutscenes.count(); ++i)
    for (Int l = 0; l < 3; ++l)
      if (const Memc<CutsceneSubtitle> *s = list(cutscenes[i], CutsceneLanguages[l])) {
        counts[l] += s->count();
        // Starts must rise strictly, so no two lines of a list begin at the same moment. The loop
        // begins at 1, so a list of one entry passes without a comparison.
        for (Int k = 1; k < s->count(); ++k) EXPECT_LT((*s)[k - 1].start, (*s)[k].start);
      }
  EXPECT_EQ(counts[0], 173);
  EXPECT_EQ(counts[1], 169);
  EXPECT_EQ(counts[2], 175);

  // scene9 has no German list and its four default entries once.
  EXPECT_EQ(list(scene(u"scene9"), u"german"), nullptr);
  // Stops the test here if the list is missing, since the next line dereferences it.
  ASSERT_NE(list(scene(u"scene9"), u""), nullptr);
  EXPECT_EQ(list(scene(u"scene9"), u"")->count(), 4);
  const Memc<CutsceneSubtitle> &sixteen = *list(scene(u"scene16"), u"");
  EXPECT_EQ(sixteen[sixteen.count() - 1].start, 39.5f);
  // A language name finds its list whatever its case.
  EXPECT_EQ(list(scene(u"scene1"), u"GERMAN"), list(scene(u"scene1"), u"german"));

  // Samples across scenes and languages, each tying an entry's index to its text key and its
  // start.
  const struct {
    const Char *scene, *language;
    Int entry;
    const Char *key;
    Flt start;
  } entries[] = {
      {u"scene1", u"", 0, u"Cutscene1Ang_1_1", 0},
      {u"scene1", u"german", 1, u"Cutscene1DE_1_2", 5.8f},
      {u"scene10a", u"polish", 2, u"Cutscene1PL_10A_3", 10.3f},
      {u"scene6", u"polish", 1, u"Cutscene1PL_6_2", 5.4f},
      {u"scene6", u"polish", 4, u"Cutscene1PL_6_5", 25.6f},
      {u"scene9", u"", 3, u"Cutscene1Ang_9_4", 22.5f},
      {u"scene23b", u"german", 5, u"Cutscene1DE_23B_6", 28.4f},
  };
  for (const auto &e : entries) {
    const Memc<CutsceneSubtitle> *s = list(scene(e.scene), e.language);
    ASSERT_NE(s, nullptr) << Platform::ToUtf8(e.key);
    // Guards the index: entry 5, for example, needs a list of at least six.
    ASSERT_GT(s->count(), e.entry) << Platform::ToUtf8(e.key);
    EXPECT_EQ((*s)[e.entry].textKey, e.key);
    EXPECT_EQ((*s)[e.entry].start, e.start) << Platform::ToUtf8(e.key);
  }
  // This list names its second text twice in a row, so six entries show five texts. The rising
  // starts checked above hold for the repeated pair too.
  const Memc<CutsceneSubtitle> &polish = *list(scene(u"scene22"), u"polish");
  const Char *keys[] = {u"Cutscene1PL_22_1", u"Cutscene1PL_22_2", u"Cutscene1PL_22_2",
                        u"Cutscene1PL_22_3", u"Cutscene1PL_22_4", u"Cutscene1PL_22_5"};
  ASSERT_EQ(polish.count(), 6);
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(polish[i].textKey, keys[i]) << i;
}

// Layers over the placeholders, where every layer's Object shows the one card.
class SharedCard : public ::testing::Test {
 protected:
  void SetUp() override { DropTable(); }
  void TearDown() override { DropTable(); }
  // As a member it is built before SetUp and destroyed after TearDown, so the placeholders are in
  // place for as long as the table holds meshes.
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(SharedCard, ALayerKeepsOneReferenceOnAMeshItsObjectsShare) {
  Mesh *card = nullptr;
  {
    // The layer lives only in this block, so its destructor gives back the last reference before
    // the cache is checked below.
    CutsceneLayer layer;
    Cutscene::setupLayer(layer, AssetIds::Object::scene1_1, 160, 200);
    // Setting up the same layer again must replace its mesh reference rather than add one. Both
    // Objects show the same card, so a leaked reference would appear as a count of 2 below.
    Cutscene::setupLayer(layer, AssetIds::Object::scene1_2, 140, 180);
    ASSERT_TRUE(layer.mesh);
    card = layer.mesh.get();
    EXPECT_EQ(Meshes.idOf(card), AssetIds::Mesh::cutscene_layer);
    EXPECT_EQ(layer.scale, 140);
    EXPECT_EQ(layer.position, Vec(0, 0, -180));
    // Without the Objects that still hold it, the layer's is the one reference left.
    FreeObjects();
    EXPECT_EQ(Meshes.references(card), 1);
  }
  // With the last reference the card leaves the cache.
  EXPECT_EQ(Meshes.count(), 0);
}

TEST_F(SharedCard, DestroyingTheRecordsGivesBackEveryLayersReference) {
  Cutscene::defineAll();
  // Drops the Objects' references, so the count below is exactly one per layer of the table.
  FreeObjects();
  Mesh *card = cutscenes.find(u"scene1")->layers[0].mesh.get();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(Meshes.references(card), 288);
  // scene1 has ten layers, so removing its record takes the count from 288 to 278. The card stays
  // alive through the other scenes.
  cutscenes.removeKey(u"scene1");
  EXPECT_EQ(Meshes.references(card), 278);
  DropTable();
  EXPECT_EQ(Meshes.count(), 0);
}

// The draw lists the layers fill, seen through an identity camera.
class LayerDrawing : public SharedCard {
 protected:
  void SetUp() override {
    SharedCard::SetUp();
    // Assigns only the display link part of the renderer and leaves the rest of it as it is.
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
    ActiveView = ActiveViewState();
    // With an identity camera the queued matrices equal the layers' world matrices, so the tests
    // can compare them with scale and distance directly.
    ActiveView.viewMatrix.identity();
    ActiveView.viewRotation.identity();
    Cutscene::defineAll();
    card = cutscenes.find(u"scene1")->layers[0].mesh.get();
    ASSERT_NE(card, nullptr);
    // Every layer shows this one card, so giving its part a deferred technique once covers all
    // scenes.
    card->lod0.parts[0].defaultVariation.techniques[MT_DEFERRED] = &deferred;
  }
  // Empties the draw lists and then resets the links and indices into them to -1, so a later test
  // does not follow them into cleared lists. The card is touched before the base TearDown drops
  // the table that keeps it alive.
  void TearDown() override {
    MeshDrawLists &L = MeshDraws;
    for (MeshDrawBlend &b : L.blends) b.clear();
    L = MeshDrawLists();
    // The card is still null if SetUp stopped before finding it.
    if (card) {
      MeshPart &p = card->lod0.parts[0];
      p.defaultVariation.queueLink[0] = p.defaultVariation.queueLink[1] = -1;
      // The technique points at a member of this fixture, which is about to be destroyed.
      p.defaultVariation.techniques[MT_DEFERRED] = nullptr;
    }
    for (Material *m : {&MaterialDefault, &MaterialDefaultNoCull}) m->solidBucket.clear(), m->shadowBucket.clear();
    deferred.drawListIndex[0] = deferred.drawListIndex[1] = -1;
    static_cast<RendererDisplayLink &>(Renderer) = RendererDisplayLink();
    Renderer.stage = 0;
    ActiveView = ActiveViewState();
    SharedCard::TearDown();
  }
  Mesh *card = nullptr;
  Shader deferred;
};

TEST_F(LayerDrawing, ThePrepareStageQueuesTheCurrentScenesLayersFarthestFirst) {
  currentCutscene = cutscenes.find(u"scene1");
  Renderer.stage = RS_PREPARE;
  Cutscene::drawLayers();
  const MeshDrawLists &L = MeshDraws;
  // One solid per layer of scene1; the ASSERT also keeps the indices 0 and 9 below valid.
  ASSERT_EQ(L.solids.count(), 10);
  // Scale lands on the matrix diagonal and distance on negative z. The farthest layer, 160 at 200,
  // comes first and the nearest, 40 at 60, last.
  const Matrix &first = L.solids[0].matrix, &last = L.solids[9].matrix;
  EXPECT_EQ(first.x, Vec(160, 0, 0));
  EXPECT_EQ(first.y, Vec(0, 160, 0));
  EXPECT_EQ(first.z, Vec(0, 0, 160));
  EXPECT_EQ(first.pos, Vec(0, 0, -200));
  EXPECT_EQ(last.x, Vec(40, 0, 0));
  EXPECT_EQ(last.z, Vec(0, 0, 40));
  EXPECT_EQ(last.pos, Vec(0, 0, -60));
}

TEST_F(LayerDrawing, OtherStagesAndNoCurrentSceneQueueNothing) {
  currentCutscene = cutscenes.find(u"scene1");
  // Tries every stage from 0 to 19 except the prepare stage.
  for (Int stage = 0; stage < 20; ++stage) {
    if (stage == RS_PREPARE) continue;
    Renderer.stage = stage;
    Cutscene::drawLayers();
    EXPECT_EQ(MeshDraws.solids.count(), 0) << stage;
  }
  currentCutscene = nullptr;
  Renderer.stage = RS_PREPARE;
  Cutscene::drawLayers();
  EXPECT_EQ(MeshDraws.solids.count(), 0);
  // A layer without a mesh is skipped, the others still queue.
  currentCutscene = cutscenes.find(u"scene12");
  // scene12 has six layers, so five are left to queue. The stage is still RS_PREPARE from above,
  // and TearDown drops the changed record.
  currentCutscene->layers[2].mesh.clear();
  Cutscene::drawLayers();
  EXPECT_EQ(MeshDraws.solids.count(), 5);
}

// The narration and music the cutscene mode asks the bank for.
class CutsceneSound : public PresentationTest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    DropTable();
    Cutscene::defineAll();
  }
  void TearDown() override {
    DropTable();
    SoundFixture::TearDown();
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(CutsceneSound, EveryNarrationAndMusicIsABankEntryAndGivesItsLength) {
  start();
  // The bank must hold its voice lines before the lookups, as it has no entries after start alone.
  soundBank.defineVoiceLines();
  for (Int i = 0; i < cutscenes.count(); ++i) {
    const Cutscene &c = cutscenes[i];
    EXPECT_NE(soundBank.find(c.narration), nullptr) << Platform::ToUtf8(c.narration());
    EXPECT_NE(soundBank.find(c.music), nullptr) << Platform::ToUtf8(c.music());
  }
  // Both lookups must lead to the same bank entry, which ties the scene's narration to its name in
  // the bank.
  EXPECT_EQ(soundBank.find(cutscenes.find(u"scene10a")->narration), soundBank.find(u"Cutscenes_10A"));

  const Cutscene &c = *cutscenes.find(u"scene10a");
  EXPECT_EQ(c.narrationLength(), 0);  // nothing requested yet
  // Supplies half a second of sound for this narration, the length expected once play has
  // requested it.
  mount({soundBank.find(u"Cutscenes_10A")->variants.find(String())->id}, 0.5);
  soundBank.play(c.narration, -1);
  EXPECT_NEAR(c.narrationLength(), 0.5f, 1e-3f);
}

TEST_F(CutsceneSound, ANarrationTheBankLacksHasNoLength) {
  start();
  Cutscene &c = *cutscenes.find(u"scene1");
  // First case: the bank has no entries at all. The second case below fills the bank but asks for
  // a name that is not in it.
  EXPECT_EQ(soundBank.count(), 0);
  EXPECT_EQ(c.narrationLength(), 0);
  c.narration = u"Cutscenes_none";
  soundBank.defineVoiceLines();
  EXPECT_EQ(c.narrationLength(), 0);
}

// One frame of a scene with the cutscene's view on the OpenGL device.
class CutsceneFrame : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override {
    // The display reads the main shader set from the shader files linked into the program.
    Paks.addExeResources();
    open(96, 64);
    // A fatal failure inside open returns only from open itself, so SetUp has to check for it and
    // stop.
    if (HasFatalFailure()) return;
    // Created only once the device is open and released in TearDown before the device closes,
    // hence a pointer and not a plain member.
    assets = std::make_unique<Ko::Test::PlaceholderAssets>();
    DropTable();
    Cutscene::defineAll();
    currentCutscene = cutscenes.find(u"scene1");
    ASSERT_NE(currentCutscene, nullptr);
    Mesh *card = currentCutscene->layers[0].mesh.get();
    ASSERT_NE(card, nullptr);
    // All layers share this card, so one white material makes the whole scene visible. The shader
    // is set after the material has changed.
    card->lod0.parts[0].defaultVariation.material.set(&white);
    card->setShader();
    D.viewFov(1.134464f, FovVertical);
    // The farthest layer lies 203 units from the camera used below, well inside this range.
    D.viewRange(500);
  }
  // The table lets go of its meshes first, then the placeholders go, and the device closes after
  // both.
  void TearDown() override {
    DropTable();
    assets.reset();
    D.viewFov(1.2217305f, FovVertical);
    GlRenderer::TearDown();
    Paks.del();
  }
  // Renders one frame through the given callback and returns the colour of the pixel at its
  // centre. The camera stands three units before the origin and looks down -z, towards the layers.
  Color frameCentre(void (*draw)()) {
    Camera cam;
    cam.setFromAt(VecD(0, 0, 3), Vec(0, 0, -1));
    cam.set();
    // On a black background any light in the pixel must come from the callback.
    Renderer.clearColour = VecB(0, 0, 0);
    Renderer(draw);
    std::vector<Byte> px = Read(*RendererBackBuffer(), 4);
    // Four bytes per pixel, row by row: at 96 by 64 the centre is row 32, column 48, so byte (32 *
    // 96 + 48) * 4 = 12480.
    const Byte *p = &px[size_t((height / 2) * width + width / 2) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
  // The card keeps a pointer to this material. The fixture's members outlive TearDown, which drops
  // the table and the placeholders.
  Material white;
  std::unique_ptr<Ko::Test::PlaceholderAssets> assets;
};

TEST_F(CutsceneFrame, TheLayersShowWhereTheFrameIsOtherwiseClear) {
  Color drawn = frameCentre(Cutscene::drawLayers);
  EXPECT_GT(Int(drawn.r) + Int(drawn.g) + Int(drawn.b), 0);
  // The control frame: scene1 is still current, but the callback draws nothing, so the pixel must
  // stay black.
  Color clear = frameCentre([] {});
  EXPECT_EQ(Int(clear.r) + Int(clear.g) + Int(clear.b), 0);
}
}  // namespace
