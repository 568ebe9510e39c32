// Finding things: a 12-character text in a long Ko::String against std::u16string::find (exact,
// and ignoring case against a baseline that folds both sides first), and bisection of a sorted
// Memc against std::lower_bound over the same array. Every iteration runs both sides, taking
// turns at going first; the table's time is the engine's, the counter "ratio" the engine's mean
// over the standard side's, "ratio_best" of the best times (targets: at most 1.2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/text.h"
#include "support/alternate.h"

namespace {
using KoBench::Alternate;

// About a million characters of tavern words in mixed case; the pattern's first letter is
// everywhere, its whole text only once, near the end.
constexpr int kTextChars = 1 << 20;
const char16_t kPattern[] = u"Tavern Keepr";  // 12 characters
const char16_t kPatternOtherCase[] = u"tAVERN kEEPR";

std::u16string LongText() {
  static const char16_t *const words[] = {u"Tavern ", u"keeper ", u"ale ", u"Room ", u"tankard ", u"Guest ",
                                          u"the ", u"TAVERN KEEPER ", u"stew ", u"Tavern Keep "};
  std::mt19937 rng(3);
  std::u16string s;
  while (s.size() < size_t(kTextChars)) s += words[rng() % 10];
  s += kPattern;
  s += u" and the rest";
  return s;
}

char16_t FoldAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

void FindText(benchmark::State &state) {
  std::u16string text = LongText();
  std::u16string pattern = kPattern;
  Ko::String engine(text.c_str());
  Ko::String engine_pattern(kPattern);
  Ko::Int found = -1;
  size_t std_found = 0;
  Alternate(
      state, "std_ms",
      [&] {
        found = Ko::TextPosI(engine(), engine_pattern(), true);
        benchmark::DoNotOptimize(found);
      },
      [&] {
        std_found = text.find(pattern);
        benchmark::DoNotOptimize(std_found);
      });
  if (found < 0 || size_t(found) != std_found) state.SkipWithError("the two searches disagree");
}
BENCHMARK(FindText)->UseManualTime()->Unit(benchmark::kMicrosecond);

void FindTextIgnoringCase(benchmark::State &state) {
  std::u16string text = LongText();
  Ko::String engine(text.c_str());
  Ko::String engine_pattern(kPatternOtherCase);
  std::u16string folded_text, folded_pattern;
  folded_text.reserve(text.size());
  Ko::Int found = -1;
  size_t std_found = 0;
  Alternate(
      state, "std_ms",
      [&] {
        found = Ko::TextPosI(engine(), engine_pattern(), false);
        benchmark::DoNotOptimize(found);
      },
      // The standard string has no case-insensitive search: both sides folded, then found.
      [&] {
        folded_text.clear();
        for (char16_t c : text) folded_text += FoldAscii(c);
        folded_pattern.clear();
        for (const char16_t *p = kPatternOtherCase; *p; ++p) folded_pattern += FoldAscii(*p);
        std_found = folded_text.find(folded_pattern);
        benchmark::DoNotOptimize(std_found);
      });
  if (found < 0 || size_t(found) != std_found) state.SkipWithError("the two searches disagree");
}
BENCHMARK(FindTextIgnoringCase)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A million sorted keys, and a million lookups of keys that are there or fall between them.
constexpr int kKeys = 1 << 20;

void BinarySearch(benchmark::State &state) {
  Ko::Memc<Ko::Int> sorted;
  std::vector<Ko::Int> plain;
  for (int i = 0; i < kKeys; ++i) {
    sorted.New() = i * 2;
    plain.push_back(i * 2);
  }
  std::mt19937 rng(5);
  std::vector<Ko::Int> wanted(kKeys);
  for (Ko::Int &w : wanted) w = Ko::Int(rng() % (2u * kKeys));
  long ko_sum = 0, std_sum = 0;
  Alternate(
      state, "std_ms",
      [&] {
        long sum = 0;
        for (Ko::Int w : wanted) {
          Ko::Int index;
          sorted.binarySearch(w, index, [](Ko::Int a, Ko::Int b) { return a < b ? -1 : a > b ? 1 : 0; });
          sum += index;
        }
        ko_sum = sum;
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        long sum = 0;
        for (Ko::Int w : wanted) sum += std::lower_bound(plain.begin(), plain.end(), w) - plain.begin();
        std_sum = sum;
        benchmark::DoNotOptimize(sum);
      });
  if (ko_sum != std_sum) state.SkipWithError("the two searches disagree");
}
BENCHMARK(BinarySearch)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
