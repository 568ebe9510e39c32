// The sky step on the OpenGL device under an environment file: the sky's gradient, the fog over
// near and far cubes, the sun's billboard and rays, a cloud layer. Each frame is written as a
// PNG into the working folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "sky_fixtures.h"
#include "support/png_file.h"

namespace Ko {
namespace {
using Ko::Test::EnvFile;

// Distance is the sum of the three channel differences, so it runs from 0 to 765 (black to white).
// The tolerances in the tests are on that scale, not per channel.
struct Rgb {
  Int r, g, b;
  Int distance(const Rgb &o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
  Int sum() const { return r + g + b; }
};
// Rounds to the nearest byte without any colour-space conversion, since the input is already in
// the form the picture stores: 0.8 gives 204.5, cut to 204. Components are expected from 0 to 1.
Rgb Stored(const Vec &gamma) {
  return {Int(gamma.x * 255 + 0.5f), Int(gamma.y * 255 + 0.5f), Int(gamma.z * 255 + 0.5f)};
}

// At file scope because the render callback in frame captures nothing and can reach only globals.
// A test points these at its own local meshes; empty slots are skipped.
Mesh *Scene[2] = {};
Matrix Placement[2];

class SkyGl : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override {
    open(128, 96);
    // A fatal assertion inside open returns only from open, so without this check the set-up would
    // go on with no working renderer.
    if (HasFatalFailure()) return;
    Ko::Test::ResetSkyGlobals();
    Ko::Test::MakeImagesByName();
    Renderer.setType(1);
    Lights.clear();
    Camera cam;
    cam.setFromAt(VecD(0, 0, 0), Vec(0, 0, 1));
    cam.set();
    env.skyColor = Vec4(0.1f, 0.2f, 0.8f, 1);
    env.horizonColor = Vec4(0.9f, 0.6f, 0.3f, 1);
    env.lightColor = Vec(0, 0, 0);  // the scene stays lit by the ambient light alone
    env.bloom.on = 0;               // the picture as the sky step left it
  }
  // The pointers are dropped because the meshes were locals of the test body and are gone by now.
  // The environment is deleted before the image cache is emptied, and the renderer closes last
  // because the steps before it still work on its resources.
  void TearDown() override {
    Scene[0] = Scene[1] = nullptr;
    environment.del();
    Ko::Test::ImagesFromFiles();
    Ko::Test::GlRenderer::TearDown();
  }
  // The fixture file read back and applied, one frame drawn and saved; its pixels.
  std::vector<Byte> frame(const std::string &png) {
    std::vector<Byte> bytes = env.bytes();
    File f(bytes.data(), Int(bytes.size()));
    EXPECT_TRUE(environment.load(f, u""));
    environment.set();
    Renderer.clearColour = VecB(0, 0, 0);
    // The counter runs on from frame to frame, so only the difference tells whether this frame
    // drew with a placeholder.
    const Long placeholders = Display::device->stats().placeholderDraws;
    // The renderer calls back at several stages of the frame; drawing in just one keeps each mesh
    // from being drawn repeatedly.
    Renderer([] {
      if (Renderer.stage == 14)
        for (Int i = 0; i < 2; ++i)
          if (Scene[i]) Scene[i]->draw(Placement[i]);
    });
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0) << png;
    std::vector<Byte> px = Read(*RendererBackBuffer(), 4);
    std::vector<Byte> opaque = px;  // alpha holds the glow, not coverage
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    Ko::Test::WritePng(png, opaque.data(), width, height);
    return px;
  }
  // Rows run from the top, four bytes to a pixel: in a picture 128 wide, x 1 and y 2 start at byte
  // (2 * 128 + 1) * 4 = 1028.
  Rgb at(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Projects with the camera set in SetUp. The clamp keeps the index inside the picture, so a
  // point just off the screen reads the nearest edge pixel.
  Rgb at(const std::vector<Byte> &px, const VecD &world) const {
    Vec2 s;
    PosToScreen(world, s);
    VecI2 p = D.screenToPixelCentres(s);
    return at(px, Mid(p.x, 0, width - 1), Mid(p.y, 0, height - 1));
  }
  template <typename T> static T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }

  EnvFile env;
  Environment environment;
};

// The camera looks level along +z, which puts the horizon on the middle row. The two colours are
// about 433 apart, so a tolerance of 24 there leaves little room for the sky colour. Three columns
// show that the gradient does not depend on x.
TEST_F(SkyGl, TheSkyRisesFromTheHorizonColourToTheSkyColour) {
  std::vector<Byte> px = frame("sky_gradient.png");
  Rgb sky = Stored(Vec(0.1f, 0.2f, 0.8f)), horizon = Stored(Vec(0.9f, 0.6f, 0.3f));
  for (Int x : {2, width / 2, width - 3}) {
    Rgb top = at(px, x, 0), middle = at(px, x, height / 2);
    EXPECT_LT(top.distance(sky), top.distance(horizon)) << x;
    EXPECT_LT(middle.distance(horizon), 24) << x;
  }
}

TEST_F(SkyGl, FogBringsAFarCubeNearerItsColourThanANearOne) {
  Material white;
  Mesh cube;
  cube.lod0.setParts(1);
  cube.lod0.parts[0].base = Ko::Test::SceneBox(Vec(0.5f, 0.5f, 0.5f));
  cube.setRender(0);
  cube.lod0.parts[0].defaultVariation.material.set(&white);
  cube.setShader();
  // One mesh and one material serve both cubes, so a difference in colour comes from where they
  // stand. The far one is 15 times as far and 12 times as large, which keeps it big enough to
  // sample, and they sit on opposite sides so neither hides the other.
  Scene[0] = Scene[1] = &cube;
  Placement[0] = Matrix(Matrix3(1.0f), Vec(-0.6f, 0, 3));
  Placement[1] = Matrix(Matrix3(12.0f), Vec(14, 0, 45));
  env.fog.on = 1;
  env.fog.density = 0.03f;
  env.fog.color = Vec(1, 0, 0);
  std::vector<Byte> px = frame("sky_fog.png");
  Rgb fog = Stored(Vec(1, 0, 0));
  Rgb nearCube = at(px, VecD(-0.6, 0, 3)), farCube = at(px, VecD(14, 0, 45));
  EXPECT_LT(farCube.distance(fog) + 40, nearCube.distance(fog)) << nearCube.r << " " << farCube.r;

  // Without fog both cubes are the same grey.
  env.fog.on = 0;
  px = frame("sky_fog_off.png");
  EXPECT_LT(at(px, VecD(-0.6, 0, 3)).distance(at(px, VecD(14, 0, 45))), 8);
}

TEST_F(SkyGl, TheSunsBillboardAndRaysBrightenTheSkyAroundIt) {
  Vec dir(0.1f, 0.25f, 1);
  dir.normalize();
  env.direction = dir;
  env.raysColor = Vec(0.5f, 0.5f, 0.5f);
  // The rays colour is already set for this frame too. Without an image the sun shows neither rays
  // nor billboard, so the image name is the only change between the two pictures.
  std::vector<Byte> plain = frame("sky_sun_none.png");
  env.sunImage = "sun.img";
  std::vector<Byte> lit = frame("sky_sun.png");
  // The camera is at the origin, so every distance along the direction lands on the same pixel; 50
  // is just a point on that line.
  VecD sun = VecD(dir * 50);
  EXPECT_GT(at(lit, sun).sum(), at(plain, sun).sum() + 60);
  // Beside the billboard, where only the rays and the highlight reach.
  VecD beside = VecD((dir + Vec(0.25f, 0, 0)) * 50);
  EXPECT_GT(at(lit, beside).sum(), at(plain, beside).sum() + 6);
}

TEST_F(SkyGl, AWhiteCloudLayerAtHalfOpacityLightensTheSky) {
  std::vector<Byte> clear = frame("sky_clouds_none.png");
  env.layers[0].image = "cloud.img";
  env.layers[0].color = Vec4(1, 1, 1, 0.5f);
  std::vector<Byte> cloudy = frame("sky_clouds.png");
  // The layer's picture is plain white, so its scrolling and scale cannot change the result. Being
  // brighter alone could also come from a tint, hence the second check that the colour moved
  // towards white.
  for (Int x : {2, width / 2, width - 3}) {
    Rgb a = at(clear, x, 1), b = at(cloudy, x, 1);
    EXPECT_GT(b.sum(), a.sum() + 60) << x;
    EXPECT_LT(b.distance(Rgb{255, 255, 255}), a.distance(Rgb{255, 255, 255})) << x;
  }
}
}  // namespace
}  // namespace Ko
