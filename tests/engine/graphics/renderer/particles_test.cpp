// Particle emitters: the emitter's life and fade, re-spawning, the stage they draw in, the stored
// form and its damaged cases, and the quads they hand the batcher on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/file.h"
#include "engine/math/half.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
// Exercises emitters in three ways: directly through their fields and clock, through the byte form
// that Saved and Load pass between memory files, and through the vertices that a draw leaves on
// the null device. The last tests go through the global WorldRenderServices link instead, which
// works only after ParticlesInstall has filled it. The display, the renderer, the image cache and
// that link are shared by the whole process, so tests and fixtures put back what they change.
Particles Emitter(Int n) {
  Particles p;
  p.setSourceShape(Shape(Ball(1, Vec())));
  p.elements(n);
  return p;
}

// Writes to a memory file, sizes the buffer from it, then rewinds before reading, since the
// position stands at the end after a save. `store` chooses whether the particles themselves go
// into the stream or just their count.
std::vector<Byte> Saved(const Particles &p, Bool store) {
  File f;
  f.writeMem();
  EXPECT_TRUE(p.save(f, store));
  std::vector<Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Long(bytes.size()));
  return bytes;
}

// Hands back the result of the load without checking it, because the damage tests expect false
// here.
Bool Load(Particles &p, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return p.load(f);
}

TEST(Particles, TheEmitterFadesInAndOutOverItsLife) {
  Particles p = Emitter(0);
  p.emitterLife = 10;
  p.fadeIn = 1;
  p.fadeOut = 2;
  struct Step {
    Flt dt, opacity;
    Bool alive;
  };
  // Cumulative times 0.5, 5, 9 and 10 seconds.
  for (const Step &s : {Step{0.5f, 0.5f, true}, Step{4.5f, 1, true}, Step{4, 0.5f, true}, Step{1, 0, false}}) {
    EXPECT_EQ(p.update(s.dt), s.alive) << p.emitterTime;
    EXPECT_NEAR(p.opacity, s.opacity, 1e-5f) << p.emitterTime;
  }
  Particles idle;
  EXPECT_FALSE(idle.update(0.1f));  // no source: inactive
}

TEST(Particles, WithoutRebirthParticlesDieAndStayDead) {
  Particles p = Emitter(6);
  p.reborn = 0;
  p.life = 1;
  p.resetFull();  // spawned even so
  for (const Particle &q : p.particles) EXPECT_GT(q.life, 0);
  // Five steps of 0.6 make 3 seconds, well past a particle life of 1. The update still returns
  // true, because it reports on the emitter and not on its particles.
  for (Int i = 0; i < 5; ++i) EXPECT_TRUE(p.update(0.6f));
  for (const Particle &q : p.particles) {
    // A dead particle is marked by exact zeros in life and age, so no tolerance is used.
    EXPECT_EQ(q.life, 0);
    EXPECT_EQ(q.age, 0);
  }
}

// The particle is 1.25 old with a life of 1, so 0.25 is left over and becomes the age in the next
// life. The new life is taken from the emitter's 0.5, not from the particle's old value.
TEST(Particles, AnOvershootingAgeCarriesIntoTheNewLife) {
  Particles p = Emitter(1);
  p.life = 0.5f;
  p.particles[0].age = 1.25f;
  p.particles[0].life = 1;
  p.reset(0);
  EXPECT_NEAR(p.particles[0].age, 0.25f, 1e-6f);
  EXPECT_NEAR(p.particles[0].life, 0.5f, 1e-6f);
  p.reset(5);  // outside: nothing
}

// Stage 7 is the plain one. Palette mode moves the emitter to 12, or to 13 with palette index 1;
// the index alone changes nothing, and a device without palette stages brings it back to 7.
TEST(Particles, TheStageFollowsThePaletteSettingsAndTheDevice) {
  struct Case {
    Byte mode, index;
    Bool palettes;
    Int stage;
  };
  // The flag belongs to the global display, so it is kept here and written back after the loop.
  const Bool saved = D.paletteStagesSupported;
  for (const Case &c : {Case{0, 0, true, 7}, Case{0, 1, true, 7}, Case{1, 0, true, 12}, Case{1, 1, true, 13},
                        Case{1, 1, false, 7}}) {
    D.paletteStagesSupported = c.palettes;
    Particles p;
    p.paletteMode(c.mode).paletteIndex(c.index);
    EXPECT_EQ(p.stage(), c.stage) << Int(c.mode) << Int(c.index) << c.palettes;
  }
  D.paletteStagesSupported = saved;
}

// The first two values are the root of one half. They fit a root curve that rises over the first
// tenth of the life and falls over the rest: 0.05 / 0.1 and (1 - 0.55) / 0.9 are both 0.5.
TEST(Particles, TheBuiltInFadesPeakAndFall) {
  EXPECT_NEAR(ParticleFade(0.05f), 0.70710677f, 1e-4f);
  EXPECT_NEAR(ParticleFade(0.55f), 0.70710677f, 1e-4f);
  EXPECT_EQ(ParticleFade(1.5f), 0);  // past its life: no negative root
  EXPECT_NEAR(ParticleFadeSmooth(0.5f), 1, 1e-6f);
  Particles p;
  p.smoothFade = 1;
  EXPECT_NEAR(p.fadeAt(0.5f), 1, 1e-6f);
  // A fade function of the emitter's own wins over the built-in ones: smoothFade is still set, yet
  // the result is 0.25 * 2.
  p.fade = [](Flt t) { return t * 2; };
  EXPECT_EQ(p.fadeAt(0.25f), 0.5f);
}

// A grid of -2 by 3 counts as 1 by 3, which leaves frames 0 to 2; a grid of 0 by 0 leaves frame 0
// alone. With 64 particles a frame outside the range has many chances to show.
TEST(Particles, AFrameGridBelowOneCellCountsAsOne) {
  Particles p = Emitter(64);
  p.framesX = -2;
  p.framesY = 3;
  p.resetFull();
  for (const Particle &q : p.particles) EXPECT_LT(q.frame, 3);
  p.framesX = 0;
  p.framesY = 0;
  p.resetFull();
  for (const Particle &q : p.particles) EXPECT_EQ(q.frame, 0);
}

// Stored form ---------------------------------------------------------------------------------------
TEST(Particles, ASavedEmitterReloadsToTheSameBytes) {
  Particles p = Emitter(5);
  p.radius = 0.2f;
  p.life = 3;
  p.lifeRandom = 0.5f;
  p.initialVelocity = Vec(0, 1, 0);
  p.emitterLife = 7;
  p.framesX = 4;
  p.paletteMode(1).paletteIndex(1);
  p.matrix.pos = Vec(1, 2, 3);
  p.resetFull();
  // Moves the emitter on before saving, so that the stream holds a state in progress and not just
  // freshly spawned particles.
  p.update(0.3f);
  std::vector<Byte> bytes = Saved(p, true);
  Particles q;
  ASSERT_TRUE(Load(q, bytes));
  // Saving the loaded emitter again covers every stored value at once: one that was lost or
  // changed on loading would alter the bytes.
  EXPECT_EQ(Saved(q, true), bytes);
  EXPECT_EQ(q.stageValue, 13);
  ASSERT_EQ(q.elementCount(), 5);
  // Compares the particles bit for bit, without the tolerance a comparison of floats would need.
  EXPECT_EQ(std::memcmp(q.particles.data(), p.particles.data(), 5 * sizeof(Particle)), 0);
}

// Without stored particles the file still carries their count, so the load makes 8 of them with a
// life of 0. The first update gives them life, even with a step as short as 0.01 seconds.
TEST(Particles, AFileWithoutItsParticlesGivesDeadOnesThatTheFirstUpdateSpawns) {
  Particles p = Emitter(8);
  p.resetFull();
  Particles q;
  ASSERT_TRUE(Load(q, Saved(p, false)));
  ASSERT_EQ(q.elementCount(), 8);
  for (const Particle &e : q.particles) EXPECT_EQ(e.life, 0);
  EXPECT_TRUE(q.update(0.01f));
  for (const Particle &e : q.particles) EXPECT_GT(e.life, 0);
}

// An emitter without a source is stored as the four magic bytes and a version of 0, with nothing
// after them. Loading that succeeds and empties the target, which had a source and three particles
// before.
TEST(Particles, VersionZeroIsAnInactiveEmitter) {
  std::vector<Byte> bytes = Saved(Particles(), true);
  EXPECT_EQ(bytes, (std::vector<Byte>{'P', 'R', 'T', 'C', 0}));
  Particles q = Emitter(3);
  EXPECT_TRUE(Load(q, bytes));
  EXPECT_EQ(q.sourceKind, 0);
  EXPECT_EQ(q.elementCount(), 0);
}

// Byte offset of the particle count's varint in a version 1 file.
constexpr Int kCountAt = 4 + 1 + 6 + 4 + 2 + 11 * 4 + 6 * 4 + 12 * 4 + 7 * 4 + 2 * 2 + 2 * 4 + 1;

TEST(Particles, DamagedFilesFailAndLeaveAnInactiveEmitter) {
  Particles p = Emitter(2);
  p.resetFull();
  std::vector<Byte> good = Saved(p, true);
  // The offset adds up to 174. Finding the count of 2 there proves it still matches the layout, on
  // which the byte edits below depend.
  ASSERT_EQ(good[kCountAt], 2);
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  std::vector<Case> cases;
  std::vector<Byte> b = good;
  b[0] = 'X';
  cases.push_back({"bad magic", b});
  b = good;
  b[4] = 2;
  cases.push_back({"unknown version", b});
  cases.push_back({"cut short", std::vector<Byte>(good.begin(), good.end() - 3)});
  // Stored particles must lie in the file: a count of 100 x 44 bytes does not.
  b = good;
  // 100 is below 128, so it still fits the single byte of the varint and nothing after it moves.
  // The file holds 88 bytes of particles where 4400 would be needed.
  b[kCountAt] = 100;
  cases.push_back({"stored count past the end", b});
  // Unstored particles are made, not read: beyond 2^20 of them is refused.
  b = std::vector<Byte>(good.begin(), good.begin() + kCountAt);
  // The byte just before the count tells whether particles follow it; 0 selects the unstored form.
  b[kCountAt - 1] = 0;
  // The varint keeps its lowest seven bits first, and a set top bit means that more bytes follow:
  // 0x81 gives 1, the two 0x80 give nothing, and 0x01 shifted by 21 gives 2^21.
  for (Byte v : {0x81, 0x80, 0x80, 0x01}) b.push_back(v);  // 2^21 + 1
  // Skips the old one-byte count and the two stored particles of 44 bytes, then keeps the rest of
  // the file, so the count is the only thing wrong.
  b.insert(b.end(), good.begin() + kCountAt + 1 + 2 * 44, good.end());
  cases.push_back({"unstored count too large", b});
  for (const Case &c : cases) {
    // The target starts out active with four particles, so the zeros checked below must come from
    // the failed load.
    Particles q = Emitter(4);
    EXPECT_FALSE(Load(q, c.bytes)) << c.what;
    EXPECT_EQ(q.sourceKind, 0) << c.what;
    EXPECT_EQ(q.elementCount(), 0) << c.what;
  }
  // The same unstored form below the bound loads.
  b = std::vector<Byte>(good.begin(), good.begin() + kCountAt);
  b[kCountAt - 1] = 0;
  b.push_back(3);
  b.insert(b.end(), good.begin() + kCountAt + 1 + 2 * 44, good.end());
  Particles q;
  // Built by the same splice as the refused file, so this success shows that the refusal came from
  // the count and not from the cutting.
  EXPECT_TRUE(Load(q, b));
  EXPECT_EQ(q.elementCount(), 3);
}

// Drawing ------------------------------------------------------------------------------------------
class ParticleDraw : public Ko::Test::NullRenderer {
 protected:
  void SetUp() override {
    Ko::Test::NullRenderer::SetUp();
    ASSERT_TRUE(white.create(2, 2, 1, R8G8B8A8, IMAGE_2D, 1));
    // An emitter draws only while the renderer is in the emitter's own stage; 7 is the one without
    // palettes.
    Renderer.stage = 7;
  }
  void TearDown() override {
    Renderer.stage = 0;
    white.del();
    palette.del();
    // Cached states outlive the display: back to how it starts.
    D.alpha(1);
    D.depthWrite(true);
    D.stencil(0);
    Ko::Test::NullRenderer::TearDown();
  }
  // Fills the particle by hand instead of spawning it, so that place, size and age are known
  // exactly. It is at half of its life, where the fade is not zero.
  Particles one(Vec pos) {
    Particles p = Emitter(1);
    p.image.set(&white);
    Particle &q = p.particles[0];
    q.life = 1;
    q.age = 0.5f;
    q.size = 0.25f;
    q.pos = pos;
    return p;
  }
  Image white, palette;
};

TEST_F(ParticleDraw, EachParticleIsAQuadOfTheFourCornerCodes) {
  Particles p = one(Vec(1, 2, 3));
  p.particles[0].vel = Vec(0, 2, 0);
  p.draw();
  std::vector<VtxParticle> v = drawn<VtxParticle>(4);
  // Each code is two bytes that are either 00 or FF, and the four combinations tell the corners of
  // the quad apart. All four vertices carry the same particle position.
  const UInt corners[4] = {0xFF00u, 0xFFFFu, 0x00FFu, 0u};
  for (Int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[k].corner, corners[k]);
    EXPECT_EQ(v[k].pos.x, 1);
    EXPECT_EQ(v[k].size, 0.25f);
    // The velocity is packed as half floats; its y, 2 here, is in the third element.
    EXPECT_EQ(Flt(Half::Bits(v[k].angleVel[2])), 2.0f);
  }
  // Two triangles over the four vertices take six indices.
  EXPECT_EQ(null->lastDraw().count, 6);

  // Another stage, no image or no opacity: nothing.
  const Long draws = null->calls("drawIndexed");
  Renderer.stage = 12;
  p.draw();
  Renderer.stage = 7;
  p.draw(0);
  // Its particle is alive and the stage matches, so the missing image is the one reason left for
  // drawing nothing.
  Particles bare = Emitter(1);
  bare.particles[0].life = 1;
  bare.draw();
  EXPECT_EQ(null->calls("drawIndexed"), draws);
}

TEST_F(ParticleDraw, SoftParticlesTakeTheSoftVariantWhereTheDepthCanBeRead) {
  Particles p = one(Vec());
  struct Case {
    Bool option, depth;
    Int soft;
  };
  // The soft variant needs both the option and a depth to read; with either one missing the draw
  // falls back to the plain variant.
  for (const Case &c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 0}}) {
    D.softParticles = c.option;
    if (c.depth)
      Renderer.depth = Renderer.defaultDepth;
    else
      Renderer.depth.clear();
    p.draw();
    EXPECT_EQ(null->boundShader(Platform::GPU_STAGE_PIXEL), MainShaders.Particle[0][c.soft][1][0]->shaders[3])
        << c.option << c.depth;
  }
  // Both settings are global, so they are cleared for the tests that follow.
  D.softParticles = false;
  Renderer.depth.clear();
}

// No update runs between the two draws, so the offset must follow from the game time and the
// particle; a fresh random number at each draw would make it jitter.
TEST_F(ParticleDraw, AWobbleIsTheSameAtEveryDrawOfOneGameTime) {
  Particles p = one(Vec(0, 0, 0));
  p.offsetRange = 0.5f;
  p.draw();
  VtxParticle a = drawn<VtxParticle>(4)[0];
  p.draw();
  VtxParticle b = drawn<VtxParticle>(4)[0];
  EXPECT_EQ(a.pos.x, b.pos.x);
  EXPECT_EQ(a.pos.y, b.pos.y);
  EXPECT_EQ(a.pos.z, b.pos.z);
  EXPECT_GT(a.pos.length(), 0);  // moved off the particle's own place
  // The bound leaves some room: 0.5 along all three axes would be a length of only 0.87.
  EXPECT_LE(a.pos.length(), 1.0f);
}

TEST_F(ParticleDraw, APaletteRowPastTheImageIsReadFromItsLastRow) {
  // One pixel wide and two rows high: the colour depends on the row alone, whatever the particle's
  // age. Row 7 must end at row 1, the green one.
  ASSERT_TRUE(palette.create(1, 2, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(palette.lock());
  palette.color(0, 0, Color(255, 0, 0, 255));
  palette.color(0, 1, Color(0, 255, 0, 255));
  palette.unlock();
  Particles p = one(Vec());
  p.paletteImage.set(&palette);
  p.particles[0].paletteRow = 7;
  p.particles[0].age = 0.1f;  // fade 1
  p.draw();
  Color c = drawn<VtxParticle>(4)[0].color;
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.g, 255);
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
// Settings become an emitter and are read back from it through the link. The zero in imageFrames
// comes back as 1, since a grid has at least one column.
TEST(Particles, TheWorldsEffectsAreEmittersMadeFromTheirSettings) {
  // Must come first: it fills the link through which all the calls below go.
  ParticlesInstall();
  ParticleSettings s;
  s.elements = 12;
  s.paletteMode = false;
  s.life = 2;
  s.emitterLife = 3;
  s.imageFrames = VecI2(0, 4);
  s.color = VecB4(10, 20, 30, 40);
  s.matrix.pos = Vec(5, 0, 0);
  Particles *p = WorldRenderServices.createParticles(s);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->elementCount(), 12);
  EXPECT_EQ(p->stage(), 7);
  EXPECT_EQ(p->framesX, 1);
  for (const Particle &q : p->particles) {
    EXPECT_GT(q.life, 0);
    EXPECT_LE((q.pos - Vec(5, 0, 0)).length(), 0.5001f);  // the settings' ball of 0.5 there
  }
  ParticleSettings back;
  WorldRenderServices.particleSettings(p, back);
  EXPECT_EQ(back.elements, 12);
  EXPECT_EQ(back.color.w, 40);
  EXPECT_EQ(back.emitterLife, 3);
  EXPECT_EQ(back.imageFrames, VecI2(1, 4));
  EXPECT_TRUE(WorldRenderServices.updateParticles(*p, s, 1));
  // 1 + 2.5 seconds is past the emitter life of 3.
  EXPECT_FALSE(WorldRenderServices.updateParticles(*p, s, 2.5f));  // its life is over
  WorldRenderServices.deleteParticles(p);
  // Empties the link again, so that later tests do not find these functions installed.
  WorldRenderServices = WorldRenderLink();
}

// The world's stored effects: images come from the cache by id, any id loading as an empty image.
class StoredEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    ParticlesInstall();
    // A loader that accepts every id lets the cache hand out images without any file behind them.
    Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
    // The fixture keeps one reference to each image, so a count of 1 in the tests means that
    // nobody else holds it.
    image = Images.acquire(UID(1, 2, 3, 4));
    palette = Images.acquire(UID(5, 6, 7, 8));
    ASSERT_TRUE(image && palette);
  }
  // The references are released before the cache is updated, so the images are no longer held when
  // it runs.
  void TearDown() override {
    Images.releaseRef(image);
    Images.releaseRef(palette);
    Images.update(true);
    Images.setLoadUser(nullptr, nullptr);
    WorldRenderServices = WorldRenderLink();
  }
  std::vector<Byte> save(const ParticleSettings &s) {
    File f;
    f.writeMem();
    EXPECT_TRUE(WorldRenderServices.saveParticles(s, f));
    std::vector<Byte> bytes(size_t(f.size()));
    f.pos(0);
    f.get(bytes.data(), Long(bytes.size()));
    return bytes;
  }
  Image *image = nullptr, *palette = nullptr;
};

TEST_F(StoredEffect, SettingsAndImagesComeBackWithOneReferenceEachForTheCaller) {
  ParticleSettings s;
  s.image = image;
  s.paletteImage = palette;
  s.imageFrames = VecI2(4, 2);
  s.imageSpeed = 3;
  s.reborn = false;
  s.emitterLife = 9;
  s.fadeIn = 0.5f;
  s.fadeOut = 2;
  s.paletteMode = true;
  s.paletteIndex = true;
  s.smoothFade = true;
  s.elements = 17;
  s.color = VecB4(1, 2, 3, 4);
  s.glow = 6;
  s.radius = 0.3f;
  s.radiusRandom = 0.1f;
  s.radiusGrowth = 1.5f;
  s.offsetRange = 0.7f;
  s.offsetSpeed = 2;
  s.life = 4;
  s.lifeRandom = 0.25f;
  s.glue = 0.5f;
  s.velocityDamping = 0.2f;
  s.angularVelocity = 1.25f;
  s.randomVelocity = 0.75f;
  s.initialVelocity = Vec(1, 2, 3);
  s.acceleration = Vec(0, -9.5f, 0);
  s.source = Shape(Ball(0.75f, Vec(1, 2, 3)));
  s.inside = false;
  s.matrix = Matrix(2.0f);
  // Set after the whole matrix is assigned, which would otherwise overwrite the position.
  s.matrix.pos = Vec(7, 8, 9);
  std::vector<Byte> bytes = save(s);
  EXPECT_EQ(Images.references(image), 1);  // saving holds nothing afterwards

  ParticleSettings back;
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(WorldRenderServices.loadParticles(back, f));
  // The load must use up exactly what the save wrote, or data following it in a larger stream
  // would be misread.
  EXPECT_EQ(f.left(), 0);
  EXPECT_EQ(back.image, image);
  EXPECT_EQ(back.paletteImage, palette);
  // One reference is the fixture's; the other was taken by the load and now belongs to the caller,
  // who releases it below.
  EXPECT_EQ(Images.references(image), 2);
  EXPECT_EQ(Images.references(palette), 2);
  EXPECT_EQ(save(back), bytes);
  EXPECT_EQ(back.imageFrames, s.imageFrames);
  EXPECT_EQ(back.reborn, false);
  EXPECT_EQ(back.paletteIndex, true);
  EXPECT_EQ(back.smoothFade, true);
  EXPECT_EQ(back.elements, 17);
  EXPECT_EQ(back.color, s.color);
  EXPECT_EQ(back.glow, 6);
  EXPECT_FLOAT_EQ(back.glue, 0.5f);
  EXPECT_FLOAT_EQ(back.randomVelocity, 0.75f);
  EXPECT_EQ(back.acceleration, s.acceleration);
  EXPECT_EQ(back.source.kind, SHAPE_BALL);
  EXPECT_EQ(back.inside, false);
  EXPECT_EQ(back.matrix.pos, s.matrix.pos);
  EXPECT_EQ(back.matrix.x, s.matrix.x);
  Images.releaseRef(image);
  Images.releaseRef(palette);

  // No images: none named, none held.
  ParticleSettings bare;
  bytes = save(bare);
  File g(bytes.data(), Int(bytes.size()));
  // `back` still names the images of the first load, whose references are already given up. The
  // load must overwrite those pointers without releasing them again, or the count below would fall
  // under 1.
  ASSERT_TRUE(WorldRenderServices.loadParticles(back, g));
  EXPECT_EQ(back.image, nullptr);
  EXPECT_EQ(back.paletteImage, nullptr);
  EXPECT_EQ(back.elements, 40);
  EXPECT_EQ(Images.references(image), 1);
}

TEST_F(StoredEffect, ADamagedStreamFailsAndLeavesTheSettingsAndReferencesAlone) {
  ParticleSettings s;
  s.image = image;
  s.radius = 0.5f;
  std::vector<Byte> good = save(s);
  std::vector<Byte> badMagic = good;
  badMagic[0] = 'Q';
  // Cut after the image ids: the source shape is missing.
  std::vector<Byte> noShape(good.begin(), good.end() - 10);
  for (const std::vector<Byte> &bytes : {badMagic, noShape, std::vector<Byte>(good.begin(), good.begin() + 30),
                                         std::vector<Byte>()}) {
    ParticleSettings back;
    // The streams carry a radius of 0.5, so finding 9 afterwards shows that a failed load wrote
    // nothing into the settings.
    back.radius = 9;
    File f(bytes.data(), Int(bytes.size()));
    EXPECT_FALSE(WorldRenderServices.loadParticles(back, f)) << bytes.size();
    EXPECT_EQ(back.radius, 9) << bytes.size();
    EXPECT_EQ(back.image, nullptr) << bytes.size();
    // A stream can fail after its image ids were read; a reference taken by then has to be given
    // back.
    EXPECT_EQ(Images.references(image), 1) << bytes.size();
  }
}
}  // namespace
}  // namespace Ko
