#pragma once
// Puts the global generator in a state whose next percent draws (Random.randomFloat(0, 100), one
// step each) are chosen by the test. The generator's step is linear over bits, so the wanted
// outputs become equations on the 128 state bits: for each chosen draw the upper bits of s1 are
// zero and the upper bits of s0 are the wanted value, the sum then being at or just above that
// value. One chosen draw is exact, two or three lie within 0.001 above, six within 0.3.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/random.h"

namespace Ko::Test {

// A step of the generator the test leaves to chance (another draw taken in between, e.g. a
// Random(1, 3)).
inline constexpr Flt AnyDraw = -1;

namespace ScriptedDrawsDetail {
// A state bit as the set of start bits it is the xor of: bits 0-63 are s0's, 64-127 s1's.
struct Mask {
  std::uint64_t lo = 0, hi = 0;
  Mask operator^(const Mask &o) const { return {lo ^ o.lo, hi ^ o.hi}; }
  bool has(int i) const { return i < 64 ? (lo >> i) & 1 : (hi >> (i - 64)) & 1; }
};
using Word = std::array<Mask, 64>;

inline Word Rotl(const Word &v, int k) {
  Word r;
  for (int i = 0; i < 64; ++i) r[i] = v[(i - k + 64) % 64];
  return r;
}
inline Word Shl(const Word &v, int k) {
  Word r;
  for (int i = k; i < 64; ++i) r[i] = v[i - k];
  return r;
}
inline Word Xor(const Word &a, const Word &b) {
  Word r;
  for (int i = 0; i < 64; ++i) r[i] = a[i] ^ b[i];
  return r;
}

// The least generator output whose percent draw is at least p (the largest when none is).
inline UInt LeastReaching(Flt p) {
  const auto draw = [](std::uint64_t n) { return RandomGenerator::UnitValue(UInt(n)) * 100.0f + 0.0f; };
  std::uint64_t lo = 0, hi = 0xffffffffu;
  if (draw(hi) < p) return UInt(hi);
  while (lo < hi) {
    const std::uint64_t mid = (lo + hi) / 2;
    if (draw(mid) < p) lo = mid + 1;
    else hi = mid;
  }
  return UInt(lo);
}

struct Row {
  Mask m;
  bool rhs;
};

// Solves the rows by elimination; the free bits come from filler. False when they contradict.
inline bool Solve(std::vector<Row> rows, RandomGenerator &filler, ULong &s0, ULong &s1) {
  std::array<int, 128> pivotRow;
  pivotRow.fill(-1);
  size_t rank = 0;
  for (int col = 0; col < 128 && rank < rows.size(); ++col) {
    size_t p = rank;
    while (p < rows.size() && !rows[p].m.has(col)) ++p;
    if (p == rows.size()) continue;
    std::swap(rows[p], rows[rank]);
    for (size_t r = 0; r < rows.size(); ++r)
      if (r != rank && rows[r].m.has(col)) {
        rows[r].m = rows[r].m ^ rows[rank].m;
        rows[r].rhs ^= rows[rank].rhs;
      }
    pivotRow[col] = int(rank++);
  }
  for (size_t r = rank; r < rows.size(); ++r)
    if (rows[r].rhs) return false;
  std::array<bool, 128> x{};
  for (int col = 0; col < 128; ++col)
    if (pivotRow[col] < 0) x[col] = filler.next() & 1;
  // Each pivot row holds its pivot and free bits only, so its pivot follows at once.
  for (int col = 0; col < 128; ++col) {
    if (pivotRow[col] < 0) continue;
    const Row &row = rows[pivotRow[col]];
    bool v = row.rhs;
    for (int c = 0; c < 128; ++c)
      if (c != col && pivotRow[c] < 0 && row.m.has(c)) v ^= x[c];
    x[col] = v;
  }
  s0 = s1 = 0;
  for (int i = 0; i < 64; ++i) {
    s0 |= ULong(x[i]) << i;
    s1 |= ULong(x[64 + i]) << i;
  }
  return s0 || s1;
}
}  // namespace ScriptedDrawsDetail

// The next draws of Random.randomFloat(0, 100) are the given percents, in order (AnyDraw leaves
// a step free); the steps after them are the generator's own. Successive calls give different
// free steps.
inline void ScriptDraws(const std::vector<Flt> &percents) {
  using namespace ScriptedDrawsDetail;
  static RandomGenerator filler;
  int chosen = 0;
  for (Flt p : percents) chosen += p >= 0;
  Word s0, s1;
  for (int i = 0; i < 64; ++i) {
    s0[i].lo = std::uint64_t(1) << i;
    s1[i].hi = std::uint64_t(1) << i;
  }
  std::vector<Word> s0At, s1At;  // the state after each step
  for (size_t k = 0; k < percents.size(); ++k) {
    const Word t = Xor(s1, s0);
    s0 = Xor(Xor(Rotl(s0, 55), t), Shl(t, 14));
    s1 = Rotl(t, 36);
    s0At.push_back(s0);
    s1At.push_back(s1);
  }
  // As many fixed bits per draw as the 128 state bits allow; fewer when the equations clash.
  for (int fixedBits = chosen ? std::min(32, 63 / chosen) : 0; fixedBits >= 0; --fixedBits) {
    const int low = 32 - fixedBits;
    std::vector<Row> rows;
    size_t k = 0;
    for (Flt p : percents) {
      if (p >= 0) {
        // Never below the wanted percent: a bound drawn exactly stays on its side of a "less
        // than". A carry out of the free low bits adds at most one unit; the top unit is never
        // aimed at, as its carry would wrap to 0.
        const double wanted = double(LeastReaching(p));
        const double unit = std::ldexp(1.0, low);
        const double most = std::ldexp(1.0, fixedBits) - (low ? 2 : 1);
        const std::uint64_t top = std::uint64_t(std::fmin(most, std::ceil(wanted / unit)));
        for (int b = low; b < 32; ++b) {
          rows.push_back({s1At[k][b], false});
          rows.push_back({s0At[k][b], bool((top >> (b - low)) & 1)});
        }
      }
      ++k;
    }
    ULong a = 0, b = 0;
    if (Solve(rows, filler, a, b)) {
      Random.s0 = a;
      Random.s1 = b;
      return;
    }
  }
}

// How many steps the global generator took since the copy, up to limit (limit + 1 past it).
inline int StepsSince(RandomGenerator from, int limit = 1000) {
  for (int n = 0; n <= limit; ++n) {
    if (from.s0 == Random.s0 && from.s1 == Random.s1) return n;
    from.next();
  }
  return limit + 1;
}

}  // namespace Ko::Test
