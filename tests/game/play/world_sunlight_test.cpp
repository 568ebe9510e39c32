// The sun lights the sandbox: once the game is loaded its world's environment gives the sun its
// image, so at noon the ground and a table put down on it are lit well above what the ambient
// light alone gives. The same frame with the sun's image taken away is the ambient-only picture.
// Both are taken as a player takes them, with F12 (the 3D frame before the windows).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/sky.h"
#include "game/base/game_clock.h"
#include "support/play_session.h"

namespace {
using namespace Ko;
namespace fs = std::filesystem;

struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // 0 to 255.
  double brightness(int x, int y) const {
    const unsigned char *p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return (p[0] + p[1] + p[2]) / 3.0;
  }
  // Most of the frame is ground: the middle of its brightnesses is the ground's.
  double median() const {
    std::vector<double> all;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) all.push_back(brightness(x, y));
    std::nth_element(all.begin(), all.begin() + long(all.size() / 2), all.end());
    return all[all.size() / 2];
  }
  // The mean over the square of 2r + 1 pixels around the point, clipped to the frame.
  double around(const VecI2 &at, int r) const {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, at.y - r); y <= std::min(h - 1, at.y + r); ++y)
      for (int x = std::max(0, at.x - r); x <= std::min(w - 1, at.x + r); ++x) sum += brightness(x, y), ++n;
    return n ? sum / n : 0;
  }
};

bool ReadFrame(const std::string &path, Frame &f) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  f.w = int(png.width), f.h = int(png.height);
  f.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, f.rgb.data(), 0, nullptr)) return false;
  return f.w > 0 && f.h > 0;
}

// F12 in the game writes Screenshot/<n>.png; a few frames with the light as it is set first.
bool Shoot(Play::Session &game, int n, Frame &f, std::string &error) {
  if (!game.steps("frames 3\nkey F12\nframes 2\n", &error)) return false;
  const std::string path = Play::Folder() + "/Screenshot/" + std::to_string(n) + ".png";
  if (!ReadFrame(path, f)) {
    error = "no picture " + path;
    return false;
  }
  return true;
}

// The pixel where the world point shows.
bool PixelOf(const Vec &at, VecI2 &pixel) {
  Vec2 screen;
  if (!PosToScreen(VecD(at), screen)) return false;
  pixel = D.screenToPixelCentres(screen);
  return true;
}

TEST(WorldSunlight, AtNoonTheSunLightsTheGroundAndATableWellAboveTheAmbient) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  // The loaded world's environment gave the sun its image and turned the sky on.
  ASSERT_TRUE(Sun.image) << "the sun has no image after the load";
  EXPECT_TRUE(Sun.on);
  EXPECT_TRUE(Sky.on);

  // Noon (the running clock sets the sun's light from the hour every frame, and moves on only
  // a few seconds of the day in this test); a table where the camera looks.
  gameClock.hourOfDay = 12;
  const Vec table(Flt(Cam.at.x), 0, Flt(Cam.at.z));
  std::string error;
  ASSERT_TRUE(game.steps("script FurnitureCreate('table', " + std::to_string(table.x) + ", 0, " + std::to_string(table.z) +
                             ")\nframes 2\n",
                         &error))
      << error;
  const Vec top = table + Vec(0, 0.78f, 0);

  Frame lit, ambient;
  ASSERT_TRUE(Shoot(game, 0, lit, error)) << error;
  EXPECT_GT(Sun.direction.y, 0.99f) << "not noon";
  VecI2 litTop;
  ASSERT_TRUE(PixelOf(top, litTop));

  // The same frame lit by the ambient alone: the sun without its image adds no light.
  CacheRef<Image> image;
  image.set(Sun.image.get());
  Sun.image.clear();
  ASSERT_TRUE(Shoot(game, 1, ambient, error)) << error;
  Sun.image.set(image.get());
  VecI2 ambientTop;
  ASSERT_TRUE(PixelOf(top, ambientTop));
  ASSERT_EQ(lit.w, ambient.w);
  ASSERT_EQ(lit.h, ambient.h);

  const double groundLit = lit.median(), groundAmbient = ambient.median();
  const double tableLit = lit.around(litTop, 3), tableAmbient = ambient.around(ambientTop, 3);
  // A person looks at the lit frame after the run.
  std::error_code ec;
  fs::create_directories(KO_TEST_OUTPUT, ec);
  fs::copy_file(Play::Folder() + "/Screenshot/0.png", fs::path(KO_TEST_OUTPUT) / "world_sunlight_noon.png",
                fs::copy_options::overwrite_existing, ec);

  EXPECT_GT(groundLit, groundAmbient * 1.5) << "ground " << groundLit << " lit, " << groundAmbient << " by the ambient";
  EXPECT_GT(tableLit, tableAmbient * 1.3) << "table " << tableLit << " lit, " << tableAmbient << " by the ambient";
  // The ambient-only ground is the dark picture the sun must lift.
  EXPECT_GT(groundLit - groundAmbient, 15);
}
}  // namespace
