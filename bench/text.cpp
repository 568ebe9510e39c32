// Text measuring and layout, the hot paths of every GUI frame: widths with pair spacing, fitting
// and wrapping a long text into lines, parsing inline codes, and reading a font file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tools/writers/gui_asset_writers.h"

namespace {
using namespace Ko;

struct Fixture {
  Image texture;
  Tool::FontFixture fx;
  Tool::AssetBytes bytes;
  Font font;
  TextStyle style;
  std::u16string text;
  Fixture() {
    texture.create(64, 64, 1, R8G8, IMAGE_SOFT, 1);
    fx.images = {&texture};
    // Codes 32 to 0x17F give 352 glyphs whose metrics vary with the code, so neighbouring pairs
    // differ: 'a' (97) gets advance 6 + 2 = 8 and margins of 1 on both sides.
    for (Char c = 32; c < 0x180; ++c) {
      Glyph g;
      g.character = c;
      g.advance = Byte(6 + c % 5);
      std::memset(g.leftMargin, c % 3, 8);
      std::memset(g.rightMargin, c % 4, 8);
      fx.glyphs.push_back(g);
    }
    bytes = Tool::FontFile(fx, 6);
    File f(bytes.data(), Int(bytes.size()));
    font.load(f);
    *reinterpret_cast<Font **>(&style.font) = &font;
    style.size = Vec2(0.04f, 0.04f);
    // 27 characters a turn make 27,000, so the longest width measured, 10,000, stays inside the
    // text.
    for (Int i = 0; i < 1000; ++i) text += u"lorem ipsum dolor sit amet ";
  }
  // The style was pointed at the member font by a raw write to its pointer; the same raw write
  // clears it before the members are destroyed.
  ~Fixture() { *reinterpret_cast<Font **>(&style.font) = nullptr; }
};
Fixture &Shared() {
  // Built on the first call, before the timing loop of the benchmark that asks, then shared by the
  // later ones.
  static Fixture f;
  return f;
}

void TextWidthPairs(benchmark::State &state) {
  Fixture &f = Shared();
  const Int n = Int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(f.style.textWidth(f.text.c_str(), n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TextWidthPairs)->Arg(100)->Arg(10000);

void SplitIntoLines(benchmark::State &state) {
  Fixture &f = Shared();
  // Kept outside the loop, so every pass fills the same container.
  Memc<TextSpan> spans;
  for (auto _ : state) {
    f.style.split(f.text.c_str(), 1.6f, 1, spans);
    benchmark::DoNotOptimize(spans.count());
  }
  state.SetItemsProcessed(state.iterations() * Int(f.text.size()));
}
BENCHMARK(SplitIntoLines);

void ParseCodes(benchmark::State &state) {
  std::u16string source;
  // 48 characters a turn, 9,600 in all; the rate counts those of the codes too.
  for (Int i = 0; i < 200; ++i) source += u"[col=f80]warm[/col] and [shd=40]soft[/shd] text ";
  String visible;
  Memc<TextCode> codes;
  for (auto _ : state) {
    ParseTextCodes(source.c_str(), visible, codes);
    benchmark::DoNotOptimize(codes.count());
  }
  state.SetItemsProcessed(state.iterations() * Int(source.size()));
}
BENCHMARK(ParseCodes);

void LoadFont(benchmark::State &state) {
  Fixture &f = Shared();
  // A font of its own, so reloading leaves the shared one as the other benchmarks need it.
  Font font;
  for (auto _ : state) {
    // A new file each pass starts reading at the first byte again; making it is part of the time.
    File file(f.bytes.data(), Int(f.bytes.size()));
    benchmark::DoNotOptimize(font.load(file));
  }
}
BENCHMARK(LoadFont);
}  // namespace

BENCHMARK_MAIN();
