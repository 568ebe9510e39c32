// Morphological anti-aliasing through the frame, with the lookup images the build packed: a
// rotated white square over black loses most of its hard steps, and only along its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/pak_set.h"
#include "renderer_fixtures.h"

namespace Ko {
namespace {
class SmaaGl : public Test::GlRenderer {
 protected:
  static constexpr Int W = 96, H = 64;
  ImageFileReaderFunc reader = nullptr;
  void SetUp() override {
    ASSERT_TRUE(Paks.addFile(String(KO_ENGINE_PAK)));
    reader = ImageFileReader;
    ImageFilesInstall();
    open(W, H);
  }
  void TearDown() override {
    D.setEdgeSoften(0);
    GlRenderer::TearDown();
    ImageFileReader = reader;
    Paks.del();
    Paks.addExeResources();
  }
  // The square, turned by 20 degrees, drawn over the frame's colour in the blend stage.
  static void Square() {
    if (Renderer.stage != 7) return;
    D.alpha(0);
    D.depth(false);
    Flt s = D.half.y * 0.7f, c = std::cos(0.35f) * s, n = std::sin(0.35f) * s;
    Vec2 a(c, n), b(-n, c), d(n, -c), e(-c, -n);
    Batcher.color(Color(255, 255, 255, 255));
    Batcher.addTri(a, b, e);
    Batcher.addTri(a, e, d);
    Batcher.end();
    D.depth(true);
  }
  std::vector<Byte> frame() {
    Renderer.clearColour = VecB(0, 0, 0);
    const Long placeholders = Display::device->stats().placeholderDraws;
    Renderer(Square);
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0);
    std::vector<Byte> rgba = Read(*RendererBackBuffer(), 4), red(size_t(W * H));
    for (size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
    return red;
  }
  // Neighbours across a row or a column that jump from black to white at once.
  static Int HardSteps(const std::vector<Byte> &p) {
    Int n = 0;
    for (Int y = 0; y < H; ++y)
      for (Int x = 0; x < W; ++x) {
        Int v = p[size_t(y * W + x)];
        if (x + 1 < W && std::abs(v - Int(p[size_t(y * W + x + 1)])) > 200) ++n;
        if (y + 1 < H && std::abs(v - Int(p[size_t((y + 1) * W + x)])) > 200) ++n;
      }
    return n;
  }
};

TEST_F(SmaaGl, ARotatedSquareLosesMostOfItsHardSteps) {
  std::vector<Byte> plain = frame();
  D.setEdgeSoften(2);
  ASSERT_NE(D.smaaArea, nullptr);
  ASSERT_NE(D.smaaSearch, nullptr);
  std::vector<Byte> smooth = frame();
  Int before = HardSteps(plain), after = HardSteps(smooth);
  EXPECT_GT(before, 100);
  EXPECT_LT(after, before / 2) << before << " -> " << after;
  // What changed lies beside the square's edges: the plain picture steps within a pixel of it.
  Int changed = 0;
  for (Int y = 1; y < H - 1; ++y)
    for (Int x = 1; x < W - 1; ++x) {
      if (std::abs(Int(plain[size_t(y * W + x)]) - Int(smooth[size_t(y * W + x)])) <= 2) continue;
      ++changed;
      Bool near = false;
      for (Int j = -1; j <= 1; ++j)
        for (Int i = -1; i <= 1; ++i) near |= plain[size_t((y + j) * W + x + i)] != plain[size_t(y * W + x)];
      EXPECT_TRUE(near) << x << "," << y;
    }
  EXPECT_GT(changed, 50);
  // Black and white away from the edges stay as they are.
  EXPECT_EQ(smooth[size_t(2 * W + 2)], 0);
  EXPECT_EQ(smooth[size_t(H / 2 * W + W / 2)], 255);
}
}  // namespace
}  // namespace Ko
